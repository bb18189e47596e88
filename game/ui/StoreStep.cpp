/*
 * Runs a local store with one shared object. It takes one product at a time, records it in two
 * settings, schedules itself for the next frame and then reports success or failure to the
 * transaction delegate. The report flag and the handed id together decide when a report may credit
 * the product. Settlement succeeds only inside the delegate's call: after update lowers the flag
 * and before it clears the id.
 */
#include "game/ui/StoreStep.h"

#include <algorithm>
#include <ctime>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/Report.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"

using namespace engine2d;

namespace {

StoreStep* g_storeStep = nullptr;

struct ProductCoins {
    const char* suffix;
    int coins;
};

// The stages are credited by their own path, the save by its setting.
constexpr ProductCoins kPurchaseTable[] = {
    { "hawaiinew", 0 },
    { "caribbean", 0 },
    { "100coins", 100 },
    { "135coins", 135 },
    { "200coins", 200 },
    { "500coins", 500 },
    { "800coins", 800 },
    { "2000coins", 2000 },
    { "5000coins", 5000 },
    { "10000coins", 10000 },
    { "20000coins", 20000 },
    { "30000coins", 30000 },
    { "storage.tier1", 0 },
};

} // namespace

StoreStep* StoreStep::sharedStoreStep()
{
    if (!g_storeStep) {
        g_storeStep = new StoreStep();
    }
    return g_storeStep;
}

// Unschedules first, so that no pending update reaches the released object.
void StoreStep::purgeSharedStoreStep()
{
    if (g_storeStep) {
        CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(g_storeStep);
        g_storeStep->release();
        g_storeStep = nullptr;
    }
}

// Strips the shared prefix and looks up the rest. The prefix followed by "500coins" gives 500, a
// stage or the save gives 0, and a shorter id or an unlisted suffix gives -1.
int StoreStep::coinsForProduct(const std::string& productId)
{
    const std::string prefix = kProductPrefix;
    if (productId.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    const std::string suffix = productId.substr(prefix.size());
    for (const ProductCoins& row : kPurchaseTable) {
        if (suffix == row.suffix) {
            return row.coins;
        }
    }
    return -1;
}

bool StoreStep::buyProduct(const std::string& productId)
{
    if (productId.empty() || !m_handed.empty()) {
        engine2d::report("store: a purchase of '%s' is already running; '%s' is not started", m_handed.c_str(),
            productId.c_str());
        return false;
    }
    m_handed = productId;
    m_reportDue = true;
    // An unknown id is recorded as 0 coins, not -1.
    setIntegerSetting("CurClickCoinsTpye", std::max(0, coinsForProduct(productId)));
    setIntegerSetting("CurClickBuyTime", static_cast<int>(std::time(nullptr)));
    // With priority 0 and not paused, update runs on the next frame and then unschedules itself.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    return true;
}

bool StoreStep::settleHandedProduct(const std::string& productId)
{
    // Also false before the report runs, so only a call made from within the delegate's report
    // finds the flag down and the id still held.
    if (m_handed.empty() || productId != m_handed || m_reportDue) {
        return false;
    }
    m_handed.clear();
    return true;
}

void StoreStep::update(float)
{
    CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    m_reportDue = false;
    // A copy is taken because the receiver may settle the product, clearing the member while its
    // call still holds the id.
    const std::string product = m_handed;
    if (!m_transactionDelegate) {
        engine2d::report("store: the purchase of '%s' has no one to report to", product.c_str());
    } else if (AppSettings::text("StoreResult", "fail") == "succeed") {
        m_transactionDelegate->didTransactionComplete(product);
    } else {
        ShellPort& shell = ShellPort::shared();
        shell.showAlert(shell.getLocalizedString("IAPTITLE"), shell.getLocalizedString("IAPERROR"),
            shell.getLocalizedString("OK"));
        m_transactionDelegate->didTransactionFail(product);
    }
    // Whatever the receiver did, the purchase is over: a later report of it
    // credits nothing.
    m_handed.clear();
}
