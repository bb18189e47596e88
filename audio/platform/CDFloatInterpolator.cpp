/*
 * Maps a normalised time t to a value between a start and an end, along the curve named by the
 * interpolation type.
 */
#include "audio/platform/CDFloatInterpolator.h"

#include <cmath>

namespace engine2d::audio {

CDFloatInterpolator::CDFloatInterpolator(int type, float startVal, float endVal)
    : m_interpolationType(type)
    , m_start(startVal)
    , m_end(endVal)
{
}

float CDFloatInterpolator::interpolate(float t) const
{
    if (t >= 1.0f) {
        return m_end;
    }
    const float delta = m_end - m_start;
    switch (m_interpolationType) {
    case kIT_Linear:
        return m_start + delta * t;
    case kIT_SCurve: {
        // Smoothstep 3t² − 2t³: at t = 0.25 it gives 0.15625 and at t = 0.5 it gives 0.5, so the
        // change starts and ends slowly.
        double f = static_cast<double>(t) * t * (3.0 - 2.0 * t);
        return static_cast<float>(m_start + f * delta);
    }
    case kIT_Exponential:
        // A rising value follows 2^(10(t−1)), slow at first and then fast. A falling value follows
        // 1 − 2^(−10t), fast at first and then slow. The t = 0 case returns the exact start.
        if (m_end > m_start) {
            if (t == 0.0f) {
                return m_start;
            }
            return m_start + (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f) * delta;
        }
        return m_start + delta * (1.0f - std::pow(2.0f, -10.0f * t));
    default:
        return 0.0f;
    }
}

} // namespace engine2d::audio
