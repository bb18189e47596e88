/*
 * A failed init releases the new layer rather than autoreleasing it.
 */
#include "game/scenes/GameBackgroundLayer.h"

GameBackgroundLayer* GameBackgroundLayer::create(int stage)
{
    auto* layer = new GameBackgroundLayer();
    if (!layer->initWithStage(stage)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
