/*
 * Builds the timed movements with which menu panels arrive at a point and leave it, and passes
 * three small requests on to shared objects: closing the start menu's panel, resolving a resource
 * name and playing the button click. Each movement first stops whatever the node was running. It
 * then runs one sequence, whose last step is the caller's end action.
 */
#include "game/ui/PanelActions.h"

#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/CCNode.h"
#include "framework/PlaySessionServices.h"
#include "game/ui/StartMenuLayerBase.h"

using namespace engine2d;

void runDropInAction(CCNode* node, const CCPoint& target, CCFiniteTimeAction* end, bool fromBelow)
{
    if (!node) {
        return;
    }
    node->stopAllActions();
    // side sets the sign of every offset. With fromBelow false it is +1: the node falls to 10
    // points above the target, jumps 8 points high onto it, rises to 5 above and settles, taking
    // 0.4 + 0.15 + 0.15 + 0.1 = 0.8 s before the end action. With fromBelow true the same offsets
    // are mirrored below the target.
    const float side = fromBelow ? -1.0f : 1.0f;
    // The list is null-terminated, so a null end stops it there and the sequence ends after the
    // settle.
    CCFiniteTimeAction* steps = CCSequence::create(
        CCEaseIn::create(CCMoveTo::create(0.4f, CCPoint(target.x, target.y + 10 * side)), 3.0f),
        CCJumpTo::create(0.15f, target, 8 * side, 1),
        CCMoveTo::create(0.15f, CCPoint(target.x, target.y + 5 * side)), CCMoveTo::create(0.1f, target), end,
        nullptr);
    node->runAction(steps);
}

void runBounceAwayAction(
    CCNode* node, const CCPoint& start, const CCPoint& target, CCFiniteTimeAction* end, bool upward)
{
    if (!node) {
        return;
    }
    node->stopAllActions();
    // With upward false, side is -1: the node dips 5 points below start, jumps 8 points high back
    // onto start, waits 0.1 s and then moves to target, taking 0.05 + 0.3 + 0.1 + 0.3 = 0.75 s in
    // all. With upward true the dip and jump are mirrored above.
    const float side = upward ? 1.0f : -1.0f;
    CCFiniteTimeAction* steps = CCSequence::create(
        CCEaseOut::create(CCMoveTo::create(0.05f, CCPoint(start.x, start.y + 5 * side)), 2.0f),
        CCJumpTo::create(0.3f, start, -8 * side, 1), CCDelayTime::create(0.1f), CCMoveTo::create(0.3f, target),
        end, nullptr);
    node->runAction(steps);
}

void restoreMenuUnderPanel() { StartMenuLayerBase::closePanel(); }

std::string resolvedName(const char* name) { return PlaySessionServices::shared().resolveResourceName(name); }

void playButtonSound() { PlaySessionServices::shared().playSoundEffect("bgm_button.aif"); }
