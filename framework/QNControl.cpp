/*
 * Keeps the single shared control in a function-local static: setSharedControl swaps it by type,
 * releaseShared detaches it before releasing it, and forgetDelegate lets a delegate that is going
 * away cut itself off.
 */
#include "framework/QNControl.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/platform/CCCommon.h"
#include "framework/QNSwipe.h"

QNControl::~QNControl()
{
    if (m_node) {
        m_node->release();
    }
}

QNControl*& QNControl::shared()
{
    static QNControl* control = nullptr;
    return control;
}

void QNControl::releaseShared()
{
    QNControl*& control = shared();
    if (!control) {
        return;
    }
    control->setDelegate(nullptr);
    control->setEnabled(false);
    control->release();
    control = nullptr;
}

bool QNControl::setSharedControl(int type)
{
    QNControl* current = shared();
    // Asking for the type already in place keeps the existing control and its delegate.
    if (current && current->getType() == type) {
        return true;
    }
    releaseShared();
    if (type == kSwipe) {
        // The new swipe's creation reference becomes the shared one, and releaseShared later drops
        // it.
        shared() = new QNSwipe();
        return true;
    }
    CCAssert(false, "unknown control type");
    return true;
}

void QNControl::purgeSharedSwipe() { releaseShared(); }

void QNControl::forgetDelegate(QNControlDelegate* delegate)
{
    QNControl* control = shared();
    if (control && delegate && control->getDelegate() == delegate) {
        control->setDelegate(nullptr);
        control->setEnabled(false);
    }
}
