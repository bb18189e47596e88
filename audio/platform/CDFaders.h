// The property modifiers the audio engine offers: gain, pan and pitch of a
// sound source, the sound engine's master gain, and a long sound's volume.
#pragma once

#include "audio/platform/CDPropertyModifier.h"

namespace engine2d::audio {

class CDLongAudioSource;
class CDSoundEngine;
class CDSoundSource;

// Modifiers of a sound source; completing stops the source.
class CDSoundSourceModifier : public CDPropertyModifier {
protected:
    bool _allowableType(CCObject* target) const override;
    void _stopTarget() override;
    CDSoundSource* source() const;
};

class CDSoundSourceFader : public CDSoundSourceModifier {
protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
};

class CDSoundSourcePanner : public CDSoundSourceModifier {
protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
};

class CDSoundSourcePitchBender : public CDSoundSourceModifier {
protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
};

// The master gain; completing stops every sound.
class CDSoundEngineFader : public CDPropertyModifier {
protected:
    bool _allowableType(CCObject* target) const override;
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;
};

// A long sound's volume; completing pauses it.
class CDLongAudioSourceFader : public CDPropertyModifier {
protected:
    bool _allowableType(CCObject* target) const override;
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;
};

} // namespace engine2d::audio
