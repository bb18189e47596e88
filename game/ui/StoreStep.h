// The store: the three report interfaces through which a purchase comes
// back, and the local store that stands in for a real one. Nothing is paid
// and nothing goes over the network: a product handed over is reported
// complete or failed one frame later, as the setting "StoreResult" says
// ("succeed"; anything else, and no setting, fails with the store's error
// alert).
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCArray;
}

namespace wrapper {

class IAPPurchaseLoginDelegate {
public:
    virtual ~IAPPurchaseLoginDelegate() = default;
    virtual void didLoginFail() = 0;
    virtual void didLoginSuccess() = 0;
};

class IAPPurchaseProductDelegate {
public:
    virtual ~IAPPurchaseProductDelegate() = default;
    virtual void didReceiveProducts(engine2d::CCArray* productIds) = 0;
    virtual void didReceiveProductPrices(const std::string& xml) = 0;
};

class IAPPurchaseTransactionDelegate {
public:
    virtual ~IAPPurchaseTransactionDelegate() = default;
    virtual void didTransactionFail(const std::string& productId) = 0;
    virtual void didTransactionComplete(const std::string& productId) = 0;
    virtual void didTransactionRestore(const std::string& productId) = 0;
    virtual void didTransactionSettle(const std::string& productId) = 0;
    virtual void didTransactionDrop(const std::string& productId) = 0;
};

} // namespace wrapper

class StoreStep : public engine2d::CCObject {
public:
    static StoreStep* sharedStoreStep();
    static void purgeSharedStoreStep();

    // The report delegates; null stops the reports, so that a gone receiver
    // hears nothing.
    void setProductDelegate(wrapper::IAPPurchaseProductDelegate* delegate) { m_productDelegate = delegate; }
    void setTransactionDelegate(wrapper::IAPPurchaseTransactionDelegate* delegate)
    {
        m_transactionDelegate = delegate;
    }
    wrapper::IAPPurchaseTransactionDelegate* getTransactionDelegate() const { return m_transactionDelegate; }

    // Starts the purchase of a product: records it under "CurClickCoinsTpye"
    // (its coins) and "CurClickBuyTime" (seconds since 1970) and reports on
    // the next frame. One purchase runs at a time; false when one is
    // already running or the id is empty.
    bool buyProduct(const std::string& productId);
    // The after-login entry: the local store needs no login.
    void afterLogin() { }

    // A report of a completed purchase may credit the product once: true
    // for the product that was handed over and not yet settled, after
    // which it is settled.
    bool settleHandedProduct(const std::string& productId);
    const std::string& getHandedProduct() const { return m_handed; }
    bool isReportDue() const { return m_reportDue; }

    // The coins the purchase table gives for a product, -1 for an id that
    // is not in it.
    static int coinsForProduct(const std::string& productId);
    static constexpr const char* kProductPrefix = "com.tessimo.velorin.iap.";

private:
    StoreStep() = default;
    // The report, on the frame after the hand-over.
    void update(float dt) override;

    wrapper::IAPPurchaseProductDelegate* m_productDelegate = nullptr;
    wrapper::IAPPurchaseTransactionDelegate* m_transactionDelegate = nullptr;
    std::string m_handed;
    bool m_reportDue = false;
};
