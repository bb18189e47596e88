// Turns the ad server's reply into an ad on screen: parses it, tells its
// owner how long the ad stays, puts an HTML or page ad into a panel at the
// reply's frame (the event ad's and the fixed ad's panels are each made on
// first use and reused), starts a video ad, or asks the ad network for a
// banner when the server has none, and removes the ad again on request. The
// application gets a panel once it has loaded. A tapped "tessimo://" link
// goes to the command bridge; http(s) links to the desktop's URL opener;
// other links are refused.
//
// The video (createVideoView and what follows it) and the ad-network banner
// live in TMCreateAdViewVideo.cpp and TMCreateAdViewBanner.cpp.
#pragma once

#include "sdk/ads/TMBigHandlerProtocol.h"
#include "sdk/ads/TessimoAdDelegate.h"
#include "sdk/ads/TMWebPanel.h"

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

#include <cstdint>
#include <json/value.h>
#include <memory>
#include <string>
#include <vector>

class TMBigHandler;

// All optional.
class TMCreateAdViewDelegate {
public:
    // An event ad that does not fill the screen is up for this long.
    virtual void didEventAdFinished(unsigned seconds);
    // The fixed ad's display interval; 75 after an unusable reply.
    virtual void didFixedAdFinished(unsigned seconds);

protected:
    ~TMCreateAdViewDelegate() = default;
};

// The engine object comes first: the scheduler calls the delayed removal through it.
class TMCreateAdView : public engine2d::CCObject, public TMBigHandlerProtocol, public TMWebPanelDelegate {
public:
    // The kinds of request a reply answers.
    enum AdType { kEventAd = 1, kFixedAutoAd = 5, kFixedAd = 6 };
    // Display intervals and times, seconds.
    static constexpr unsigned kRetryInterval = 75;
    static constexpr unsigned kMinFixedInterval = 15;
    static constexpr unsigned kMaxFixedInterval = 600;
    static constexpr unsigned kMinEventTime = 5;
    static constexpr unsigned kDefaultEventTime = 15;
    // The event name of the automatic fixed ad, whose removal waits for the
    // animation delay.
    static constexpr const char* kFixedAutoEventName = "fixedAdName_Auto";

    TMCreateAdView();
    ~TMCreateAdView() override;

    TMCreateAdViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TMCreateAdViewDelegate* delegate) { m_delegate = delegate; }
    bool hasAdView() const { return m_hasAdView; }
    void setHasAdView(bool has) { m_hasAdView = has; }
    const std::string& currentEventName() const { return m_currentEventName; }
    void setCurrentEventName(const std::string& name) { m_currentEventName = name; }
    // {"eventName": the current event name}, or nothing without one.
    TMAdParameters eventParameters() const;

    // Reply bytes of an event, fixed or automatic fixed ad request.
    void newEventAdWithData(const std::string& data) { newAdViewWithData(data, kEventAd); }
    void newFixedAdWithData(const std::string& data) { newAdViewWithData(data, kFixedAd); }
    void newFixedAdAutoWithData(const std::string& data) { newAdViewWithData(data, kFixedAutoAd); }
    void newAdViewWithData(const std::string& data, int adType);
    void newViewWithDictionary(const Json::Value& reply, int adType);
    // The reply's frame (points, top left): empty when "pos" or "size" is
    // missing or does not parse, clamped to the screen when it overflows.
    static engine2d::CCRect frameOfReply(const Json::Value& reply);
    // The whole screen (points).
    static engine2d::CCRect screenFrame();

    // The panel for a type (made on first use), or none for other types.
    TMWebPanel* createWebViewWithAdType(int adType);
    TMWebPanel* eventAdView() const { return m_eventAdView; }
    TMWebPanel* fixedAdView() const { return m_fixedAdView; }
    void addCloseButtonForFullscrWebview(TMWebPanel* panel);
    void closeTessimoFullscrWebview() { removeEventAd(); }

    void removeEventAd();
    void removeFixedAd();
    void realRemoveEventAd();
    void realRemoveFixedAd(int kind);
    void willDismiss(engine2d::CCNode* view);
    void forNextRequest();

    // The screen changed: a full-screen ad (or video) follows it.
    void orientationChanged();
    void changedFrame(const engine2d::CCRect& frame);

    TMBigHandler* bigHandler() const { return m_bigHandler.get(); }

    // TMBigHandlerProtocol
    void createMovieController(const std::string& url) override;
    void closeView() override;

    // TMWebPanelDelegate
    bool webPanelShouldStartLoad(TMWebPanel* panel, const std::string& url, bool tapped) override;
    void webPanelDidFinishLoad(TMWebPanel* panel) override;
    void webPanelDidFailLoad(TMWebPanel* panel, int code) override;

    // --- The video ad (TMCreateAdViewVideo.cpp) ---
    struct VideoState;
    struct VideoStateDeleter {
        void operator()(VideoState* state) const;
    };
    // Starts a video over the whole screen, unless one is up.
    void createVideoView(const std::string& url);
    bool hasVideo() const { return m_video != nullptr; }
    void closeVideo();
    // Refits a running video; false without one.
    bool changedVideoFrame(const engine2d::CCRect& frame);

    std::string sbd;
    std::string surl;
    std::string pturl;
    std::uint32_t replayNum = 0;
    std::uint32_t vpos = 0;
    std::uint32_t tp = 0;
    bool vbf = false;
    bool shouldReplay = false;

    // --- The ad-network banner (TMCreateAdViewBanner.cpp) ---
    void createAdmobView(const engine2d::CCRect& frame, int adType);
    // The network's answers for a banner this builder asked for.
    void bannerDidReceiveAd(engine2d::CCNode* banner);
    void bannerDidFail(engine2d::CCNode* banner, int code);
    // The process-wide banner slots and gate.
    static engine2d::CCNode* eventAdmobView();
    static engine2d::CCNode* fixedAdmobView();
    static engine2d::CCNode* fixedAutoAdmobView();
    static void removeEventAdmobView();
    static void removeFixedAdmobView();
    static void removeFixedAutoAdmobView();
    static bool shouldRequestAdmob();

private:
    void releasePanel(TMWebPanel*& panel);
    void delayedRemoveFixedAd(float);

    TMCreateAdViewDelegate* m_delegate = nullptr;
    bool m_hasAdView = false;
    std::string m_currentEventName;
    TMWebPanel* m_eventAdView = nullptr;
    TMWebPanel* m_fixedAdView = nullptr;
    // Kinds waiting for the delayed fixed-ad removal.
    std::vector<int> m_pendingFixedRemovals;
    std::unique_ptr<TMBigHandler> m_bigHandler;
    std::unique_ptr<VideoState, VideoStateDeleter> m_video;
};
