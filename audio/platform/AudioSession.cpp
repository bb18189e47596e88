/*
 * Implements the desktop audio session as a function-local static singleton that records category
 * and activity and asks OpenAL for the output device.
 */
#include "audio/platform/AudioSession.h"

#include <AL/alc.h>

namespace engine2d::audio {

AudioSession& AudioSession::sharedInstance()
{
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(const std::string& category)
{
    m_category = category;
    return true;
}

bool AudioSession::setActive(bool active)
{
    // A refusing handler leaves m_active as it was.
    if (m_activationHandler && !m_activationHandler(active)) {
        return false;
    }
    m_active = active;
    return true;
}

std::string AudioSession::audioRoute() const
{
    // Each step may come back null; no current context, no device or no name all give an empty
    // route.
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    const ALCchar* name = device ? alcGetString(device, ALC_DEVICE_SPECIFIER) : nullptr;
    return name ? name : "";
}

void AudioSession::beginInterruption()
{
    if (m_delegate) {
        m_delegate->beginInterruption();
    }
}

void AudioSession::endInterruption(int flags)
{
    if (m_delegate) {
        m_delegate->endInterruptionWithFlags(flags);
    }
}

} // namespace engine2d::audio
