// The prize wheel's controller: owns the wheel view and hands the shop's
// controller on to it as its delegate.
#pragma once

class EBProductViewDelegate;
class EBTurnPlateView;

class EBTrunPlateViewControllerBase {
public:
    EBTrunPlateViewControllerBase();
    virtual ~EBTrunPlateViewControllerBase();
    EBTrunPlateViewControllerBase(const EBTrunPlateViewControllerBase&) = delete;
    EBTrunPlateViewControllerBase& operator=(const EBTrunPlateViewControllerBase&) = delete;

    // The wheel view, made on first use (null when it cannot be built).
    EBTurnPlateView* turnPlateView();

    EBProductViewDelegate* delegate() const { return m_delegate; }
    // Also the wheel view's delegate.
    void setDelegate(EBProductViewDelegate* delegate);

private:
    EBTurnPlateView* m_turnPlateView = nullptr; // retained
    EBProductViewDelegate* m_delegate = nullptr;
};
