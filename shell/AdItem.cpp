#include "shell/AdItem.h"

#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/support/VisibleRect.h"

using namespace engine2d;

namespace {

// The platform's ease-in curve.
constexpr float kEaseInRate = 2.0f;

// Where the view stands once moved past the nearer edge.
CCPoint outsidePosition(CCNode* view)
{
    const CCRect frame = view->boundingBox();
    const float centreY = frame.origin.y + frame.size.height / 2;
    const float height = frame.size.height;
    CCPoint position = view->getPosition();
    // The engine's y grows upward: a centre below the middle is nearer the bottom.
    position.y += centreY < VisibleRect::getVisibleRect().size.height / 2 ? -height : height;
    return position;
}

void slideTo(CCNode* view, const CCPoint& position)
{
    view->stopAllActions();
    view->runAction(CCEaseIn::create(CCMoveTo::create(AdItem::kSlideSeconds, position), kEaseInRate));
}

} // namespace

AdItem& AdItem::shared()
{
    static AdItem item;
    return item;
}

void AdItem::HideOutsideOfTheScreen(CCNode* view)
{
    if (!view) {
        return;
    }
    view->setPosition(outsidePosition(view));
}

void AdItem::AdViewStartAnimation(CCNode* view)
{
    if (!view) {
        return;
    }
    const CCPoint shown = view->getPosition();
    HideOutsideOfTheScreen(view);
    slideTo(view, shown);
}

void AdItem::AdViewEndAnimation(CCNode* view)
{
    if (!view) {
        return;
    }
    slideTo(view, outsidePosition(view));
}
