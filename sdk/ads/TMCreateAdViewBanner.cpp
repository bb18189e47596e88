// The ad-network banner that stands in for a server ad when the server has
// none and the switching configuration allows it. The three banner slots and
// the 5 s gate are process-wide, shared by every builder.
#include "sdk/ads/TMCreateAdView.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/platform/Report.h"
#include "sdk/ads/TMBannerNetwork.h"
#include "sdk/ads/TMBasicData.h"

#include <cmath>

using namespace engine2d;

namespace {

constexpr float kGateSeconds = 5.0f;

// The gate and its one-shot timer, which needs an object to call.
class AdmobGate : public CCObject {
public:
    bool isOpen() const { return m_open; }

    // Closes the gate for kGateSeconds unless its timer already runs.
    void closeForAWhile()
    {
        if (m_timerRunning) {
            return;
        }
        m_open = false;
        m_timerRunning = true;
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(AdmobGate::setShouldRequestAdmob), this, kGateSeconds, false, 0, 0.0f);
    }

    void setShouldRequestAdmob(float)
    {
        m_open = true;
        m_timerRunning = false;
    }

private:
    bool m_open = true;
    bool m_timerRunning = false;
};

AdmobGate& gate()
{
    // Lives for the whole process, as the scheduler may still hold it.
    static AdmobGate* shared = new AdmobGate();
    return *shared;
}

CCNode* g_eventBanner = nullptr;
CCNode* g_fixedBanner = nullptr;
CCNode* g_fixedAutoBanner = nullptr;

CCNode** slotFor(int adType)
{
    switch (adType) {
    case TMCreateAdView::kEventAd:
        return &g_eventBanner;
    case TMCreateAdView::kFixedAd:
        return &g_fixedBanner;
    case TMCreateAdView::kFixedAutoAd:
        return &g_fixedAutoBanner;
    default:
        return nullptr;
    }
}

void removeBanner(CCNode*& banner)
{
    if (!banner) {
        return;
    }
    CCNode* gone = banner;
    banner = nullptr;
    gone->removeFromParentAndCleanup(true);
    gone->release();
}

bool isBannerSize(const CCSize& size)
{
    const float width = std::floor(size.width);
    const float height = std::floor(size.height);
    return (width == 320 && height == 50) || (width == 728 && height == 90);
}

} // namespace

void TMCreateAdView::createAdmobView(const CCRect& frame, int adType)
{
    if (!gate().isOpen()) {
        return;
    }
    TMBasicData& basic = TMBasicData::shareTMBasicData();
    if (basic.admobId().empty()) {
        report("please check admob id");
        return;
    }
    if (!isBannerSize(frame.size)) {
        report("request admob's frame is invalid");
        return;
    }
    CCNode** slot = slotFor(adType);
    if (!slot) {
        return;
    }
    removeBanner(*slot);
    TMBannerNetwork& network = TMBannerNetwork::shared();
    CCNode* banner = network.createBanner(frame);
    if (!banner) {
        return;
    }
    banner->retain();
    *slot = banner;
    network.load(banner, basic.admobId(), this, basic.admobViewController());
}

void TMCreateAdView::bannerDidReceiveAd(CCNode* banner)
{
    if (TessimoAdDelegate* application = TMBasicData::shareTMBasicData().delegate()) {
        application->didReceived(banner, eventParameters());
    }
    releasePanel(m_fixedAdView);
    setHasAdView(true);
    gate().closeForAWhile();
}

void TMCreateAdView::bannerDidFail(CCNode* /*banner*/, int code)
{
    if (TessimoAdDelegate* application = TMBasicData::shareTMBasicData().delegate()) {
        application->didFailWithMessage(code);
    }
}

CCNode* TMCreateAdView::eventAdmobView() { return g_eventBanner; }

CCNode* TMCreateAdView::fixedAdmobView() { return g_fixedBanner; }

CCNode* TMCreateAdView::fixedAutoAdmobView() { return g_fixedAutoBanner; }

void TMCreateAdView::removeEventAdmobView() { removeBanner(g_eventBanner); }

void TMCreateAdView::removeFixedAdmobView() { removeBanner(g_fixedBanner); }

void TMCreateAdView::removeFixedAutoAdmobView() { removeBanner(g_fixedAutoBanner); }

bool TMCreateAdView::shouldRequestAdmob() { return gate().isOpen(); }
