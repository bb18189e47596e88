// What a progress fill shows: a value out of a maximum, and the fill's
// picture.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"

class ProcessDef : public engine2d::CCObject {
public:
    // Autoreleased: 50 of 100, "texiao_exp_1.png".
    static ProcessDef* create();

    virtual int getMax() const { return m_max; }
    virtual void setMax(int max) { m_max = max; }
    virtual int getValue() const { return m_value; }
    virtual void setValue(int value) { m_value = value; }
    virtual int getExtraA() const { return m_extraA; }
    virtual void setExtraA(int extra) { m_extraA = extra; }
    virtual int getExtraB() const { return m_extraB; }
    virtual void setExtraB(int extra) { m_extraB = extra; }

    const std::string& getImage() const { return m_image; }
    void setImage(const std::string& image) { m_image = image; }

private:
    int m_max = 100;
    int m_value = 50;
    int m_extraA = 0;
    int m_extraB = 0;
    std::string m_image = "texiao_exp_1.png";
};
