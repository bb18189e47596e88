/*
 * Draws the help layer's children only inside a centred window: visit takes the window from
 * clipRect and hands the layer's own visit to visitClipped.
 */
#include "game/ui/CHelpLayerBase.h"

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/misc_nodes/ClippedVisit.h"

using namespace engine2d;

CHelpLayerBase* CHelpLayerBase::create()
{
    auto* layer = new CHelpLayerBase();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCRect CHelpLayerBase::clipRect() const
{
    const float width = VisibleRect::getVisibleRect().size.width;
    // The window is a fraction of the visible width: on a pad it starts at 19% and spans 64%,
    // otherwise 21% and 59%, with a height of 768.
    return isPad() ? CCRect(0.19f * width, 0, 0.64f * width, 768) : CCRect(0.21f * width, 0, 0.59f * width, 768);
}

void CHelpLayerBase::visit()
{
    CCRect clip = clipRect();
    visitClipped(*this, clip, [this] { CCLayer::visit(); });
}
