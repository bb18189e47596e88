#include "game/ui/HowToPlayLayer.h"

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
