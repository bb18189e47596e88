/*
 * The base of the property modifiers. init checks the target's class through the subclass's
 * _allowableType, retains the target and builds an owned CDFloatInterpolator; modify then writes
 * curve values through _setTargetProperty. The destructor releases both the interpolator and the
 * target. The base hooks do nothing, so a plain CDPropertyModifier accepts any non-null target but
 * changes nothing.
 */
#include "audio/platform/CDPropertyModifier.h"

#include "audio/platform/CDFloatInterpolator.h"

namespace engine2d::audio {

CDPropertyModifier::~CDPropertyModifier()
{
    if (m_interpolator) {
        m_interpolator->release();
    }
    if (m_target) {
        m_target->release();
    }
}

bool CDPropertyModifier::init(CCObject* target, int interpolationType, float startVal, float endVal)
{
    if (!_allowableType(target)) {
        return false;
    }
    setRetained(m_target, target);
    m_startValue = startVal;
    m_endValue = endVal;
    if (m_interpolator) {
        m_interpolator->release();
    }
    // A new init replaces the curve. It also resets stop-when-complete to false, so that flag must
    // be set again after each init.
    m_interpolator = new CDFloatInterpolator(interpolationType, startVal, endVal);
    m_stopTargetWhenComplete = false;
    return true;
}

void CDPropertyModifier::modify(float t)
{
    if (!m_interpolator) {
        return;
    }
    // Below 1 the value comes from the curve. From t = 1 on, every call writes the exact end
    // value, and when stop-when-complete is set it stops the target again on each call.
    if (t < 1.0f) {
        _setTargetProperty(m_interpolator->interpolate(t));
        return;
    }
    _setTargetProperty(m_endValue);
    if (m_stopTargetWhenComplete) {
        _stopTarget();
    }
}

void CDPropertyModifier::setStartValue(float value)
{
    // The stored value and the curve are kept in step. Before init only the stored value changes,
    // and init then overwrites it.
    m_startValue = value;
    if (m_interpolator) {
        m_interpolator->setStart(value);
    }
}

void CDPropertyModifier::setEndValue(float value)
{
    m_endValue = value;
    if (m_interpolator) {
        m_interpolator->setEnd(value);
    }
}

int CDPropertyModifier::interpolationType() const
{
    // Before init the type reads as linear, and setInterpolationType has no effect.
    return m_interpolator ? m_interpolator->interpolationType() : kIT_Linear;
}

void CDPropertyModifier::setInterpolationType(int type)
{
    if (m_interpolator) {
        m_interpolator->setInterpolationType(type);
    }
}

bool CDPropertyModifier::_allowableType(CCObject* target) const { return target != nullptr; }

void CDPropertyModifier::_setTargetProperty(float /*value*/) { }

float CDPropertyModifier::_getTargetProperty() const { return 0.0f; }

void CDPropertyModifier::_stopTarget() { }

} // namespace engine2d::audio
