/*
 * Gives actions their base behaviour: update and step do nothing, isDone is true from the start,
 * and a copy carries only the tag.
 */
#include "engine2d/actions/CCAction.h"

#include "engine2d/platform/CCCommon.h"

namespace engine2d {

CCObject* CCAction::copyWithZone(CCZone* zone)
{
    CCAction* copy
        = zone && zone->m_pCopyObject ? static_cast<CCAction*>(zone->m_pCopyObject) : new CCAction();
    copy->m_nTag = m_nTag;
    return copy;
}

void CCAction::update(float) { }

bool CCAction::isDone() { return true; }

// stop clears only the current target, so getOriginalTarget still names the node of the last
// start.
void CCAction::startWithTarget(CCNode* target) { m_pOriginalTarget = m_pTarget = target; }

void CCAction::stop() { m_pTarget = nullptr; }

void CCAction::step(float) { }

CCFiniteTimeAction* CCFiniteTimeAction::reverse()
{
    CCAssert(false, "this action has no reverse");
    return nullptr;
}

} // namespace engine2d
