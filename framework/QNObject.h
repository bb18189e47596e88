// The framework's named object, the root of its object model. Scenes and the
// pool registry know objects by their name.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"

class CCCoder;

class QNObject : public engine2d::CCObject {
public:
    QNObject() = default;
    ~QNObject() override;

    virtual bool initWithCoder(CCCoder* coder);
    virtual void encodeWithCoder(CCCoder* coder);

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

protected:
    engine2d::CCObject* m_customProperty = nullptr; // retained
    std::string m_name;
};
