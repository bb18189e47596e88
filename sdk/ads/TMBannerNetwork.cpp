/*
 * Provides the process-wide banner network: the installed one when set, otherwise a built-in no-ad
 * form that makes empty nodes of the frame's size and fails every load with kNoFill.
 */
#include "sdk/ads/TMBannerNetwork.h"

#include "engine2d/base_nodes/CCNode.h"

using namespace engine2d;

namespace {

class NoAdNetwork : public TMBannerNetwork {
public:
    CCNode* createBanner(const CCRect& frame) override
    {
        CCNode* banner = CCNode::create();
        if (banner) {
            banner->setContentSize(frame.size);
        }
        return banner;
    }

    void load(CCNode* banner, const std::string& /*adUnitId*/, TMBannerDelegate* delegate,
        CCNode* /*presenter*/) override
    {
        if (delegate) {
            // The failure is reported inside load itself, so a delegate hears the answer before
            // load returns.
            delegate->bannerDidFail(banner, kNoFill);
        }
    }
};

NoAdNetwork g_noAd;
TMBannerNetwork* g_installed = nullptr;

} // namespace

TMBannerNetwork& TMBannerNetwork::shared() { return g_installed ? *g_installed : g_noAd; }

void TMBannerNetwork::install(TMBannerNetwork* network) { g_installed = network; }
