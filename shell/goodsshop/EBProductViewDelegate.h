// What the product view and the prize wheel ask of the shop's controller.
#pragma once

#include <string>

class EBProductViewDelegate {
public:
    virtual void showOnSaleEvents() = 0;
    virtual void showHistoryEvents() = 0;
    virtual void presentProductView() = 0;
    // The wheel's draw button.
    virtual void runLottery() = 0;
    // Shows the wheel with the offer's cost text.
    virtual void showTurnPlate(const std::string& condition) = 0;
    // The draw's answer, for the wheel.
    virtual void stopTurnPlate(const std::string& result, bool lucky) = 0;
    virtual void dismissTurnPlateView() = 0;
    // A spin starts or ends: the product view's buttons go off or on.
    virtual void beginAction() = 0;
    virtual void endAction() = 0;

protected:
    ~EBProductViewDelegate() = default;
};
