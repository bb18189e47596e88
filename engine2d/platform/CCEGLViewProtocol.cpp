#include "engine2d/platform/CCEGLViewProtocol.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCSet.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/EGLTouchDelegate.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace engine2d {

namespace {

    // The touches of the process. Slot i holds the live touch whose id is i and
    // owns one reference to it; a platform identity maps to the slot it holds.
    CCTouch* g_touches[CCEGLViewProtocol::kMaxTouches] = {};
    unsigned int g_slotBits = 0;
    std::map<int, int> g_slotOfIdentity;

    int takeFreeSlot()
    {
        for (int slot = 0; slot < CCEGLViewProtocol::kMaxTouches; ++slot) {
            if (!(g_slotBits & (1u << slot))) {
                g_slotBits |= 1u << slot;
                return slot;
            }
        }
        return -1;
    }

    CCTouch* registeredTouch(int identity, int& slot)
    {
        auto found = g_slotOfIdentity.find(identity);
        if (found == g_slotOfIdentity.end()) {
            return nullptr;
        }
        slot = found->second;
        return g_touches[slot];
    }

    void freeSlot(int identity, int slot)
    {
        g_touches[slot]->release();
        g_touches[slot] = nullptr;
        g_slotBits &= ~(1u << slot);
        g_slotOfIdentity.erase(identity);
    }

    float directorScale() { return CCDirector::sharedDirector()->getContentScaleFactor(); }

} // namespace

CCEGLViewProtocol::CCEGLViewProtocol() { std::strcpy(m_viewName, "Engine2D Game"); }

CCEGLViewProtocol::~CCEGLViewProtocol() = default;

CCRect CCEGLViewProtocol::getVisibleRect()
{
    if (directorScale() == 1.0f) {
        return CCRect(-m_viewPort.origin.x / m_scale, -m_viewPort.origin.y / m_scale,
            m_frameSize.width / m_scale, m_frameSize.height / m_scale);
    }
    return CCRect(0.0f, 0.0f, m_frameSize.width, m_frameSize.height);
}

bool CCEGLViewProtocol::isIpad() { return false; }

CCRect CCEGLViewProtocol::getViewPortRect() { return m_viewPort; }

CCSize CCEGLViewProtocol::getSize()
{
    if (m_designResolutionSet) {
        CCAssert(directorScale() == 1.0f, "a design resolution needs a content scale factor of 1");
        return m_designResolutionSize;
    }
    return m_frameSize;
}

void CCEGLViewProtocol::setFrameSize(float width, float height)
{
    m_frameSize = CCSize(width, height);
    m_viewPort.size = m_frameSize;
}

CCSize CCEGLViewProtocol::getFrameSize() { return m_frameSize; }

// The design area covers the whole frame and overflows it on one axis; the
// viewport is centred, so its origin is zero or negative.
void CCEGLViewProtocol::setDesignResolutionSize(float width, float height)
{
    if (width == 0.0f || height == 0.0f) {
        return;
    }
    m_designResolutionSize = CCSize(width, height);
    m_scale = std::max(m_frameSize.width / width, m_frameSize.height / height);
    float viewWidth = std::trunc(width * m_scale);
    float viewHeight = std::trunc(height * m_scale);
    m_viewPort = CCRect((m_frameSize.width - viewWidth) * 0.5f, (m_frameSize.height - viewHeight) * 0.5f,
        viewWidth, viewHeight);
    m_designResolutionSet = true;
}

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* delegate) { m_touchDelegate = delegate; }

float CCEGLViewProtocol::getContentScaleFactor() { return m_scale; }

bool CCEGLViewProtocol::canSetContentScaleFactor() { return false; }

void CCEGLViewProtocol::setContentScaleFactor(float factor) { m_scale = factor; }

void CCEGLViewProtocol::toFramebuffer(float x, float y, float w, float h, int box[4]) const
{
    float factor = directorScale();
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (m_designResolutionSet) {
        factor = m_scale / factor;
        offsetX = m_viewPort.origin.x;
        offsetY = m_viewPort.origin.y;
    }
    box[0] = static_cast<int>(x * factor + offsetX);
    box[1] = static_cast<int>(y * factor + offsetY);
    box[2] = static_cast<int>(w * factor);
    box[3] = static_cast<int>(h * factor);
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    if (m_designResolutionSet) {
        CCAssert(directorScale() == 1.0f, "a design resolution needs a content scale factor of 1");
    }
    int box[4];
    toFramebuffer(x, y, w, h, box);
    glViewport(box[0], box[1], box[2], box[3]);
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    if (m_designResolutionSet) {
        CCAssert(directorScale() == 1.0f, "a design resolution needs a content scale factor of 1");
    }
    int box[4];
    toFramebuffer(x, y, w, h, box);
    glScissor(box[0], box[1], box[2], box[3]);
}

float CCEGLViewProtocol::getMainScreenScale() { return -1.0f; }

void CCEGLViewProtocol::setViewName(const char* name)
{
    if (!name || !*name) {
        return;
    }
    std::strncpy(m_viewName, name, sizeof m_viewName - 1);
    m_viewName[sizeof m_viewName - 1] = '\0';
}

CCPoint CCEGLViewProtocol::toViewPoint(float x, float y) const
{
    if (m_designResolutionSet) {
        return CCPoint((x - m_viewPort.origin.x) / m_scale, (y - m_viewPort.origin.y) / m_scale);
    }
    return CCPoint(x, y);
}

// An identity already down is skipped. When all five slots are taken the
// event is not delivered at all; touches it registered before running out
// stay registered and are reported by their later moves and ends.
void CCEGLViewProtocol::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[])
{
    CCSet* set = new CCSet();
    for (int i = 0; i < count; ++i) {
        if (g_slotOfIdentity.count(ids[i])) {
            continue;
        }
        int slot = takeFreeSlot();
        if (slot < 0) {
            set->release();
            return;
        }
        CCTouch* touch = new CCTouch();
        g_touches[slot] = touch;
        CCPoint point = toViewPoint(xs[i], ys[i]);
        touch->setTouchPoint(slot, point.x, point.y);
        g_slotOfIdentity[ids[i]] = slot;
        set->addObject(touch);
    }
    if (set->count() > 0 && m_touchDelegate) {
        m_touchDelegate->touchesBegan(set, nullptr);
    }
    set->release();
}

// A move naming an identity that is not down is dropped whole.
void CCEGLViewProtocol::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[])
{
    CCSet* set = new CCSet();
    for (int i = 0; i < count; ++i) {
        int slot = 0;
        CCTouch* touch = registeredTouch(ids[i], slot);
        if (!touch) {
            set->release();
            return;
        }
        CCPoint point = toViewPoint(xs[i], ys[i]);
        touch->setTouchPoint(slot, point.x, point.y);
        // One event may move a finger twice (a script's lines of one time);
        // the set takes a reference per add but gives back one per member.
        if (!set->containsObject(touch)) {
            set->addObject(touch);
        }
    }
    if (set->count() > 0 && m_touchDelegate) {
        m_touchDelegate->touchesMoved(set, nullptr);
    }
    set->release();
}

CCSet* CCEGLViewProtocol::takeEndingTouches(int count, const int ids[], const float xs[], const float ys[])
{
    CCSet* set = new CCSet();
    for (int i = 0; i < count; ++i) {
        int slot = 0;
        CCTouch* touch = registeredTouch(ids[i], slot);
        if (!touch) {
            break;
        }
        CCPoint point = toViewPoint(xs[i], ys[i]);
        touch->setTouchPoint(slot, point.x, point.y);
        set->addObject(touch);
        freeSlot(ids[i], slot);
    }
    return set;
}

// Ends and cancels are delivered even when no touch in them was down, and
// the set keeps its touches alive through the delivery.
void CCEGLViewProtocol::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[])
{
    CCSet* set = takeEndingTouches(count, ids, xs, ys);
    if (m_touchDelegate) {
        m_touchDelegate->touchesEnded(set, nullptr);
    }
    set->release();
}

void CCEGLViewProtocol::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[])
{
    CCSet* set = takeEndingTouches(count, ids, xs, ys);
    if (m_touchDelegate) {
        m_touchDelegate->touchesCancelled(set, nullptr);
    }
    set->release();
}

} // namespace engine2d
