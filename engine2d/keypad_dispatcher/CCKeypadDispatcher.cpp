#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"

#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"

#include <algorithm>
#include <vector>

namespace engine2d {

namespace {

    // Walks the shown part of the tree in the order it is drawn (children
    // below zero, the node, the other children) and keeps the last receiver
    // met: the one drawn over all others.
    void findTopmost(
        CCNode* node, const std::vector<CCKeypadDelegate*>& receivers, CCKeypadDelegate*& topmost)
    {
        if (!node || !node->isVisible()) {
            return;
        }
        CCArray* children = node->getChildren();
        unsigned count = children ? children->count() : 0;
        if (count > 0) {
            node->sortAllChildren();
        }
        unsigned i = 0;
        for (; i < count; ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (child->getZOrder() >= 0) {
                break;
            }
            findTopmost(child, receivers, topmost);
        }
        auto* receiver = dynamic_cast<CCKeypadDelegate*>(node);
        if (receiver && std::find(receivers.begin(), receivers.end(), receiver) != receivers.end()) {
            topmost = receiver;
        }
        for (; i < count; ++i) {
            findTopmost(static_cast<CCNode*>(children->objectAtIndex(i)), receivers, topmost);
        }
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
    std::vector<CCKeypadDelegate*> receivers;
    for (unsigned i = 0; i < m_delegates->count(); ++i) {
        receivers.push_back(static_cast<CCKeypadHandler*>(m_delegates->objectAtIndex(i))->getDelegate());
    }
    if (receivers.empty()) {
        return nullptr;
    }
    CCKeypadDelegate* topmost = nullptr;
    CCDirector* director = CCDirector::sharedDirector();
    findTopmost(director ? director->getRunningScene() : nullptr, receivers, topmost);
    if (!topmost) {
        return static_cast<CCKeypadHandler*>(m_delegates->lastObject());
    }
    return static_cast<CCKeypadHandler*>(
        m_delegates->objectAtIndex(static_cast<unsigned>(
            std::find(receivers.begin(), receivers.end(), topmost) - receivers.begin())));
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
