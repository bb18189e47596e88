/*
 * Actions that finish in a single step: step calls update(1), and the base isDone reports finished
 * at once. Show and Hide set the target's visibility. The call-function family stores a retained
 * selector target and a member function pointer; update calls the virtual execute, so each of the
 * N and ND variants calls its own selector through std::invoke with more arguments: the running
 * node, and then an opaque data pointer. Factories build the object and autorelease it, so a
 * caller that keeps one must retain it.
 */
#include "engine2d/actions/CCActionInstant.h"

#include "engine2d/actions/ActionSupport.h"
#include "engine2d/base_nodes/CCNode.h"

#include <functional>

namespace engine2d {

using action_support::copyInto;

namespace {

    // Builds and autoreleases in one step; unlike the interval factories there is no init result
    // to check.
    template <typename T> T* autoreleasedNew()
    {
        T* action = new T();
        action->autorelease();
        return action;
    }

} // namespace

// CCActionInstant

CCObject* CCActionInstant::copyWithZone(CCZone* zone)
{
    // The base instant action adds no fields, so copyInto does all the copying.
    auto* copy = copyInto<CCActionInstant, CCFiniteTimeAction>(zone, this);
    return copy;
}

bool CCActionInstant::isDone() { return true; }

// dt is ignored; the whole effect happens in one call with progress 1.
void CCActionInstant::step(float) { update(1.0f); }

// The base instant action does nothing; subclasses override update or execute.
void CCActionInstant::update(float) { }

CCFiniteTimeAction* CCActionInstant::reverse()
{
    // The generic reverse is the same action again; the copy is autoreleased so the caller gets it
    // the same way factory results are handed out.
    auto* same = static_cast<CCFiniteTimeAction*>(copy());
    same->autorelease();
    return same;
}

// CCShow and CCHide

CCShow* CCShow::create() { return autoreleasedNew<CCShow>(); }

CCObject* CCShow::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCShow, CCActionInstant>(zone, this);
    return copy;
}

void CCShow::update(float)
{
    // Without a target the action does nothing.
    if (m_pTarget) {
        m_pTarget->setVisible(true);
    }
}

// Show and Hide are each other's reverse.
CCFiniteTimeAction* CCShow::reverse() { return CCHide::create(); }

CCHide* CCHide::create() { return autoreleasedNew<CCHide>(); }

CCObject* CCHide::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCHide, CCActionInstant>(zone, this);
    return copy;
}

void CCHide::update(float)
{
    if (m_pTarget) {
        m_pTarget->setVisible(false);
    }
}

CCFiniteTimeAction* CCHide::reverse() { return CCShow::create(); }

// The call-function family

CCCallFunc::~CCCallFunc()
{
    if (m_pSelectorTarget) {
        m_pSelectorTarget->release();
    }
}

CCCallFunc* CCCallFunc::create(CCObject* selectorTarget, SEL_CallFunc selector)
{
    // initWithTarget always returns true here, so create does not check it before setting the
    // selector.
    auto* action = autoreleasedNew<CCCallFunc>();
    action->initWithTarget(selectorTarget);
    action->m_pCallFunc = selector;
    return action;
}

bool CCCallFunc::initWithTarget(CCObject* selectorTarget)
{
    // setRetained stores the selector target and keeps it retained; the destructor releases it.
    setRetained(m_pSelectorTarget, selectorTarget);
    return true;
}

CCObject* CCCallFunc::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCCallFunc, CCActionInstant>(zone, this);
    // The copy shares the same selector target rather than copying it.
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    return copy;
}

// The time is ignored; execute is virtual, so N and ND subclasses run their own selector here.
void CCCallFunc::update(float) { execute(); }

void CCCallFunc::execute()
{
    // A null selector or a null selector target makes the call a no-op.
    if (m_pCallFunc && m_pSelectorTarget) {
        std::invoke(m_pCallFunc, m_pSelectorTarget);
    }
}

CCCallFuncN* CCCallFuncN::create(CCObject* selectorTarget, SEL_CallFuncN selector)
{
    auto* action = autoreleasedNew<CCCallFuncN>();
    action->initWithTarget(selectorTarget, selector);
    return action;
}

bool CCCallFuncN::initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector)
{
    // Only the target is set in the base, so the base's m_pCallFunc stays null for this subclass.
    CCCallFunc::initWithTarget(selectorTarget);
    m_pCallFuncN = selector;
    return true;
}

CCObject* CCCallFuncN::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCCallFuncN, CCCallFunc>(zone, this);
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncN);
    return copy;
}

void CCCallFuncN::execute()
{
    if (!m_pCallFuncN || !m_pSelectorTarget) {
        return;
    }
    // The node running the action, m_pTarget, is passed as the argument.
    std::invoke(m_pCallFuncN, m_pSelectorTarget, m_pTarget);
}

CCCallFuncND* CCCallFuncND::create(CCObject* selectorTarget, SEL_CallFuncND selector, void* data)
{
    auto* action = autoreleasedNew<CCCallFuncND>();
    action->initWithTarget(selectorTarget, selector, data);
    return action;
}

bool CCCallFuncND::initWithTarget(CCObject* selectorTarget, SEL_CallFuncND selector, void* data)
{
    CCCallFunc::initWithTarget(selectorTarget);
    m_pCallFuncND = selector;
    m_data = data;
    return true;
}

CCObject* CCCallFuncND::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCCallFuncND, CCCallFuncN>(zone, this);
    // The data pointer is passed over as is, so copies share what it points to.
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncND, m_data);
    return copy;
}

void CCCallFuncND::execute()
{
    if (!m_pCallFuncND || !m_pSelectorTarget) {
        return;
    }
    std::invoke(m_pCallFuncND, m_pSelectorTarget, m_pTarget, m_data);
}

} // namespace engine2d
