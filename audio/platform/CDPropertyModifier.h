// Moves one property of an audio object (a volume, a pan, a pitch) from a
// start value to an end value. The owner calls modify with the current
// normalised time t (for example from a per-frame update); the modifier keeps
// no clock. At t >= 1 the end value is set and, when asked, the target is
// stopped. Subclasses name the target's class and its property.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d::audio {

class CDFloatInterpolator;

class CDPropertyModifier : public CCObject {
public:
    CDPropertyModifier() = default;
    ~CDPropertyModifier() override;

    // Retains the target (releasing one held before). False, with nothing
    // changed, when the target is not of the class this modifier moves.
    bool init(CCObject* target, int interpolationType, float startVal, float endVal);

    void modify(float t);

    float startValue() const { return m_startValue; }
    void setStartValue(float value);
    float endValue() const { return m_endValue; }
    void setEndValue(float value);
    int interpolationType() const;
    void setInterpolationType(int type);
    bool stopTargetWhenComplete() const { return m_stopTargetWhenComplete; }
    void setStopTargetWhenComplete(bool stop) { m_stopTargetWhenComplete = stop; }
    CCObject* target() const { return m_target; }

protected:
    virtual bool _allowableType(CCObject* target) const;
    virtual void _setTargetProperty(float value);
    virtual float _getTargetProperty() const;
    virtual void _stopTarget();

    CCObject* m_target = nullptr; // retained

private:
    float m_startValue = 0.0f;
    float m_endValue = 0.0f;
    CDFloatInterpolator* m_interpolator = nullptr; // owned
    bool m_stopTargetWhenComplete = false;
};

} // namespace engine2d::audio
