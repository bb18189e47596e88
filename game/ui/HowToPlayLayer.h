// The how-to-play screen the start menu opens.
#pragma once

#include "game/ui/HowToPlayLayerBase.h"

class StartMenuLayerBase;

class HowToPlayLayer : public HowToPlayLayerBase {
public:
    // Initialised and autoreleased; null when the layer cannot be made.
    static HowToPlayLayer* create();

    // The start menu told when the screen has closed; not retained.
    StartMenuLayerBase* getStartMenu() const { return m_startMenu; }
    void setStartMenu(StartMenuLayerBase* menu) { m_startMenu = menu; }

    // Closes as the base does, then brings back the start menu's lottery
    // button.
    void finishClose() override;

private:
    StartMenuLayerBase* m_startMenu = nullptr;
};
