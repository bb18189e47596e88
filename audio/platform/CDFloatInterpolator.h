// A value moved from a start to an end over a normalised time t in 0..1,
// along a straight line, an S-curve or an exponential curve.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d::audio {

enum tCDInterpolationType { kIT_Linear = 0, kIT_SCurve = 1, kIT_Exponential = 2 };

class CDFloatInterpolator : public CCObject {
public:
    CDFloatInterpolator(int type, float startVal, float endVal);

    // The value at t; the end value from t = 1 on, 0 for an unknown type.
    float interpolate(float t) const;

    float start() const { return m_start; }
    void setStart(float value) { m_start = value; }
    float end() const { return m_end; }
    void setEnd(float value) { m_end = value; }
    int interpolationType() const { return m_interpolationType; }
    void setInterpolationType(int type) { m_interpolationType = type; }

private:
    int m_interpolationType;
    float m_start;
    float m_end;
};

} // namespace engine2d::audio
