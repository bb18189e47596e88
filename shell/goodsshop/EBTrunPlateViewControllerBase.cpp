/*
 * Keeps one wheel view, built on first use and retained, and keeps its delegate in step with the
 * controller's own, so the wheel gets it whether it is set before or after the wheel exists.
 */
#include "shell/goodsshop/EBTrunPlateViewControllerBase.h"

#include "shell/goodsshop/EBTurnPlateView.h"

EBTrunPlateViewControllerBase::EBTrunPlateViewControllerBase() = default;

EBTrunPlateViewControllerBase::~EBTrunPlateViewControllerBase()
{
    // The wheel's delegate is cleared before the release, since a parent it was added to may still
    // hold it.
    if (m_turnPlateView) {
        m_turnPlateView->setDelegate(nullptr);
        m_turnPlateView->release();
    }
}

EBTurnPlateView* EBTrunPlateViewControllerBase::turnPlateView()
{
    // A failed create leaves the pointer null, so the next call tries again.
    if (!m_turnPlateView) {
        m_turnPlateView = EBTurnPlateView::create();
        if (m_turnPlateView) {
            m_turnPlateView->retain();
            m_turnPlateView->setDelegate(m_delegate);
        }
    }
    return m_turnPlateView;
}

void EBTrunPlateViewControllerBase::setDelegate(EBProductViewDelegate* delegate)
{
    m_delegate = delegate;
    if (m_turnPlateView) {
        m_turnPlateView->setDelegate(delegate);
    }
}
