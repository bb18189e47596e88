/*
 * Binds each property modifier to one target class and one property. The base class calls
 * _allowableType at init, then _setTargetProperty on each modify step, and _stopTarget when a
 * completed modifier is set to stop its target. The dynamic_cast checks at init are what make the
 * later static_casts of m_target valid.
 */
#include "audio/platform/CDFaders.h"

#include "audio/platform/CDLongAudioSource.h"
#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/CDSoundSource.h"

namespace engine2d::audio {

bool CDSoundSourceModifier::_allowableType(CCObject* target) const
{
    // init refuses any target that is not a CDSoundSource, so source() can cast without checking.
    return dynamic_cast<CDSoundSource*>(target) != nullptr;
}

CDSoundSource* CDSoundSourceModifier::source() const { return static_cast<CDSoundSource*>(m_target); }

void CDSoundSourceModifier::_stopTarget() { source()->stop(); }

void CDSoundSourceFader::_setTargetProperty(float value) { source()->setGain(value); }

float CDSoundSourceFader::_getTargetProperty() const { return source()->gain(); }

void CDSoundSourcePanner::_setTargetProperty(float value) { source()->setPan(value); }

float CDSoundSourcePanner::_getTargetProperty() const { return source()->pan(); }

void CDSoundSourcePitchBender::_setTargetProperty(float value) { source()->setPitch(value); }

float CDSoundSourcePitchBender::_getTargetProperty() const { return source()->pitch(); }

bool CDSoundEngineFader::_allowableType(CCObject* target) const
{
    return dynamic_cast<CDSoundEngine*>(target) != nullptr;
}

void CDSoundEngineFader::_setTargetProperty(float value)
{
    // The engine keeps this value while muted and applies it on unmute, so a fade during mute only
    // changes the stored gain.
    static_cast<CDSoundEngine*>(m_target)->setMasterGain(value);
}

float CDSoundEngineFader::_getTargetProperty() const
{
    return static_cast<CDSoundEngine*>(m_target)->masterGain();
}

// Completing a master-gain fade stops every source of the engine, not only the ones the fade was
// meant for.
void CDSoundEngineFader::_stopTarget() { static_cast<CDSoundEngine*>(m_target)->stopAllSounds(); }

bool CDLongAudioSourceFader::_allowableType(CCObject* target) const
{
    return dynamic_cast<CDLongAudioSource*>(target) != nullptr;
}

void CDLongAudioSourceFader::_setTargetProperty(float value)
{
    static_cast<CDLongAudioSource*>(m_target)->setVolume(value);
}

float CDLongAudioSourceFader::_getTargetProperty() const
{
    return static_cast<CDLongAudioSource*>(m_target)->volume();
}

// A long sound is paused rather than stopped, so it keeps its position and a later resume
// continues from there.
void CDLongAudioSourceFader::_stopTarget() { static_cast<CDLongAudioSource*>(m_target)->pause(); }

} // namespace engine2d::audio
