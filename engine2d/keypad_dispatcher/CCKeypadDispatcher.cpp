#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"

#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"

namespace engine2d {

namespace {

    // Shown: visible, and so is every node up to the root.
    bool isShownUnder(CCNode* node, CCNode* root)
    {
        for (; node; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
            if (node == root) {
                return true;
            }
        }
        return false;
    }

} // namespace

CCKeypadDispatcher::CCKeypadDispatcher()
    : m_delegates(new CCArray())
{
}

CCKeypadDispatcher::~CCKeypadDispatcher() { m_delegates->release(); }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    CCKeypadHandler* handler = CCKeypadHandler::handlerWithDelegate(delegate);
    if (handler) {
        m_delegates->addObject(handler);
    }
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    for (unsigned i = 0; i < m_delegates->count(); ++i) {
        auto* handler = static_cast<CCKeypadHandler*>(m_delegates->objectAtIndex(i));
        if (handler && handler->getDelegate() == delegate) {
            m_delegates->removeObjectAtIndex(i);
            return;
        }
    }
}

CCKeypadHandler* CCKeypadDispatcher::backKeyHandler() const
{
    const unsigned count = m_delegates->count();
    if (count == 0) {
        return nullptr;
    }
    // The views over the GL view stand over the whole scene; within each,
    // the panel opened last is the one in front, wherever it was put in
    // the tree (a dialog in the play layer lies under the score bar's
    // layer, yet it is what the player answers).
    CCDirector* director = CCDirector::sharedDirector();
    CCNode* roots[] = { director ? director->getOverlayNode() : nullptr,
        director ? director->getRunningScene() : nullptr };
    for (CCNode* root : roots) {
        if (!root) {
            continue;
        }
        for (unsigned i = count; i-- > 0;) {
            auto* handler = static_cast<CCKeypadHandler*>(m_delegates->objectAtIndex(i));
            if (isShownUnder(dynamic_cast<CCNode*>(handler->getDelegate()), root)) {
                return handler;
            }
        }
    }
    return static_cast<CCKeypadHandler*>(m_delegates->lastObject());
}

bool CCKeypadDispatcher::dispatchBackKey()
{
    CCKeypadHandler* handler = backKeyHandler();
    if (!handler) {
        return false;
    }
    // The receiver may take itself off the screen and the dispatcher while
    // it answers: its registration keeps it alive until it has.
    handler->retain();
    handler->getDelegate()->keyBackClicked();
    handler->release();
    return true;
}

} // namespace engine2d
