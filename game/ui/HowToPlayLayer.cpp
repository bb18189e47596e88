#include "game/ui/HowToPlayLayer.h"

#include "game/ui/StartMenuLayerBase.h"

HowToPlayLayer* HowToPlayLayer::create()
{
    auto* layer = new HowToPlayLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void HowToPlayLayer::finishClose()
{
    // Taken from the parent, the layer may be gone: the menu is read first.
    StartMenuLayerBase* menu = m_startMenu;
    HowToPlayLayerBase::finishClose();
    if (menu) {
        menu->showLotteryButton();
    }
}
