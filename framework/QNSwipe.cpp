/*
 * Turns the touch dispatcher's touch sets into the delegate's callbacks, converting each point
 * from view to GL coordinates. Began sends the first touch's point, then all the set's points as
 * "{x,y}" strings. Moved sends the first touch's step since its previous point. Ended and
 * cancelled both send the first touch's last point.
 */
#include "framework/QNSwipe.h"

#include <cstdio>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCSet.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "framework/QNControlDelegate.h"

using namespace engine2d;

namespace {

// The first touch in the set's iteration order; null for a missing or empty set.
CCTouch* firstTouch(CCSet* touches)
{
    if (!touches || touches->count() == 0) {
        return nullptr;
    }
    return static_cast<CCTouch*>(*touches->begin());
}

CCPoint glPoint(const CCPoint& viewPoint) { return CCDirector::sharedDirector()->convertToGL(viewPoint); }

} // namespace

// A shared control of another class is released and replaced, so the result is always a swipe.
QNSwipe* QNSwipe::sharedSwipe()
{
    auto* swipe = dynamic_cast<QNSwipe*>(shared());
    if (!swipe) {
        releaseShared();
        swipe = new QNSwipe();
        shared() = swipe;
    }
    return swipe;
}

void QNSwipe::setEnabled(bool enabled)
{
    // Comparing first keeps the dispatcher from registering the swipe twice.
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (enabled) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        dispatcher->removeDelegate(this);
    }
}

void QNSwipe::ccTouchesBegan(CCSet* touches, void*)
{
    CCTouch* first = firstTouch(touches);
    if (!first) {
        return;
    }
    CCPoint began = glPoint(first->getViewPoint());
    CCArray* points = CCArray::create();
    // Every touch of the set is listed, the first one included.
    for (CCObject* object : *touches) {
        CCPoint point = glPoint(static_cast<CCTouch*>(object)->getViewPoint());
        char text[128];
        std::snprintf(text, sizeof text, "{%f,%f}", point.x, point.y);
        points->addObject(CCString::create(text));
    }
    if (m_delegate) {
        m_delegate->controlBegan(this, began);
        // The first callback may have detached the control.
        if (m_delegate) {
            m_delegate->controlBeganWithPoints(this, points);
        }
    }
}

void QNSwipe::ccTouchesMoved(CCSet* touches, void*)
{
    CCTouch* first = firstTouch(touches);
    if (!first || !m_delegate) {
        return;
    }
    CCPoint now = glPoint(first->getViewPoint());
    CCPoint before = glPoint(first->getPreviousViewPoint());
    // A touch going from (100, 90) to (120, 80) gives a movement of (20, -10).
    CCPoint movement(now.x - before.x, now.y - before.y);
    m_delegate->controlMoved(this, movement);
}

void QNSwipe::ccTouchesEnded(CCSet* touches, void*)
{
    CCTouch* first = firstTouch(touches);
    if (!first || !m_delegate) {
        return;
    }
    m_delegate->controlEnded(this, glPoint(first->getViewPoint()));
}

void QNSwipe::ccTouchesCancelled(CCSet* touches, void* event) { ccTouchesEnded(touches, event); }
