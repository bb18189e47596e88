// What a framework scene is defined by: its name and the control it binds.
#pragma once

#include <string>

#include "framework/QNObject.h"

class QNSceneDef : public QNObject {
public:
    virtual std::string getSceneName() const { return m_sceneName; }
    virtual void setSceneName(const std::string& name) { m_sceneName = name; }
    virtual int getControlType() const { return m_controlType; }
    virtual void setControlType(int type) { m_controlType = type; }

private:
    std::string m_sceneName;
    int m_controlType = 1;
};
