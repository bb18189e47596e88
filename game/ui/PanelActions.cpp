#include "game/ui/PanelActions.h"

#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "framework/PlaySessionServices.h"
#include "game/ui/StartMenuLayerBase.h"

using namespace engine2d;

namespace {

CCAction* inSequence(CCFiniteTimeAction* a, CCFiniteTimeAction* b, CCFiniteTimeAction* c,
    CCFiniteTimeAction* d, CCFiniteTimeAction* end)
{
    return end ? CCSequence::create(a, b, c, d, end, nullptr) : CCSequence::create(a, b, c, d, nullptr);
}

} // namespace

void runDropInAction(CCNode* node, const CCPoint& target, CCFiniteTimeAction* endAction, bool flag)
{
    if (!node) {
        return;
    }
    const float side = flag ? -1.0f : 1.0f;
    node->stopAllActions();
    node->runAction(inSequence(CCEaseIn::create(CCMoveTo::create(0.4f, CCPoint(target.x, target.y + 10 * side)), 3),
        CCJumpTo::create(0.15f, target, 8 * side, 1), CCMoveTo::create(0.15f, CCPoint(target.x, target.y + 5 * side)),
        CCMoveTo::create(0.1f, target), endAction));
}

void runBounceAwayAction(
    CCNode* node, const CCPoint& start, const CCPoint& target, CCFiniteTimeAction* endAction, bool flag)
{
    if (!node) {
        return;
    }
    const float side = flag ? -1.0f : 1.0f;
    node->stopAllActions();
    node->runAction(inSequence(CCEaseOut::create(CCMoveTo::create(0.05f, CCPoint(start.x, start.y - 5 * side)), 2),
        CCJumpTo::create(0.3f, start, 8 * side, 1), CCDelayTime::create(0.1f), CCMoveTo::create(0.3f, target),
        endAction));
}

void restoreMenuUnderPanel() { StartMenuLayerBase::closePanel(); }

std::string resolvedName(const char* name) { return PlaySessionServices::shared().resolveResourceName(name); }

void playButtonSound() { PlaySessionServices::shared().playSoundEffect("bgm_button.aif"); }
