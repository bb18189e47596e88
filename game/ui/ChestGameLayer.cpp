/*
 * Builds the layer; it is deleted outright when init fails, otherwise autoreleased.
 */
#include "game/ui/ChestGameLayer.h"

ChestGameLayer* ChestGameLayer::create()
{
    auto* layer = new ChestGameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
