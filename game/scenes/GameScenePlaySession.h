// The framework's hooks that the game scene provides while it plays: the
// audio engine plays the sounds of the nets, prizes and chests.
#pragma once

#include "framework/PlaySessionServices.h"

class GameScenePlaySession : public PlaySessionServices {
public:
    void playSoundEffect(const std::string& file) override;
};
