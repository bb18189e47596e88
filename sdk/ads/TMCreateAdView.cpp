#include "sdk/ads/TMCreateAdView.h"

#include "sdk/ads/TMAdAddress.h"

#include "sdk/ads/TMBasicData.h"
#include "sdk/ads/TMBigHandler.h"

#include "analytics/JsonParse.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/Report.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

using namespace engine2d;

namespace {

constexpr std::string_view kCommandScheme = "tessimo://";

// A reply member read as a whole number: numbers (their integer part, kept
// within int), texts holding one, and truth values; anything else is 0.
int integerOf(const Json::Value& value)
{
    double number = 0;
    if (value.isBool()) {
        number = value.asBool() ? 1 : 0;
    } else if (value.isNumeric()) {
        number = value.asDouble();
    } else if (value.isString()) {
        number = std::strtod(value.asCString(), nullptr);
    }
    if (!std::isfinite(number)) {
        return 0;
    }
    constexpr double kMax = std::numeric_limits<int>::max();
    // Clamping before the cast keeps the conversion defined: 1e20 gives the int maximum, -2.5
    // gives -2, and the text "12abc" read by strtod gives 12.
    return static_cast<int>(std::trunc(std::clamp(number, -kMax, kMax)));
}

std::string textOf(const Json::Value& value)
{
    if (value.isString()) {
        return value.asString();
    }
    if (value.isBool()) {
        return value.asBool() ? "1" : "0";
    }
    if (value.isIntegral()) {
        return value.isUInt64() ? std::to_string(value.asUInt64()) : std::to_string(value.asInt64());
    }
    if (value.isDouble()) {
        // std::to_string prints six decimals, so 1.5 becomes "1.500000", which parsePair still
        // reads.
        return std::to_string(value.asDouble());
    }
    return {};
}

const Json::Value& noValue()
{
    // Absent members yield this null value, which integerOf maps to 0 and textOf to empty text.
    static const Json::Value none;
    return none;
}

const Json::Value& memberOf(const Json::Value& object, const char* key)
{
    // Non-objects, null and arrays included, give the null value instead of being indexed by key.
    return object.isObject() && object.isMember(key) ? object[key] : noValue();
}

// "a,b" or "axb": two finite numbers around the separator, nothing else.
bool parsePair(const std::string& text, char separator, float& first, float& second)
{
    std::size_t at = text.find(separator);
    if (at == std::string::npos) {
        return false;
    }
    auto number = [](const std::string& part, float& out) {
        const char* begin = part.c_str();
        char* end = nullptr;
        double value = std::strtod(begin, &end);
        // strtod skips leading spaces and this loop skips trailing ones, so "10 ,20" reads. Any
        // other trailing character, as in "10px", rejects the part.
        while (end && *end == ' ') {
            ++end;
        }
        // An empty part, or a value above a million in magnitude, is rejected too.
        if (end == begin || !end || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6) {
            return false;
        }
        out = static_cast<float>(value);
        return true;
    };
    // Only the first separator splits the text, so "1,2,3" fails on its second part, "2,3".
    return number(text.substr(0, at), first) && number(text.substr(at + 1), second);
}

TessimoAdDelegate* applicationDelegate()
{
    return TMBasicData::shareTMBasicData().delegate();
}

} // namespace

void TMCreateAdViewDelegate::didEventAdFinished(unsigned) { }

void TMCreateAdViewDelegate::didFixedAdFinished(unsigned) { }

TMCreateAdView::TMCreateAdView() = default;

TMCreateAdView::~TMCreateAdView()
{
    // Unscheduling first stops a pending delayed fixed removal from running on a destroyed
    // builder.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
    releasePanel(m_eventAdView);
    releasePanel(m_fixedAdView);
}

TMAdParameters TMCreateAdView::eventParameters() const
{
    if (m_currentEventName.empty()) {
        return {};
    }
    return { { "eventName", m_currentEventName } };
}

void TMCreateAdView::newAdViewWithData(const std::string& data, int adType)
{
    Json::Value reply;
    if (JsonParse::parse(data, JsonParse::Syntax::Strict, reply, "ad reply") && reply.isObject()) {
        newViewWithDictionary(reply, adType);
        return;
    }
    // An unreadable reply, whatever its ad type, tells the delegate to make the next fixed request
    // after kRetryInterval.
    forNextRequest();
}

CCRect TMCreateAdView::frameOfReply(const Json::Value& reply)
{
    std::string pos = textOf(memberOf(reply, "pos"));
    std::string size = textOf(memberOf(reply, "size"));
    // A missing pos or size gives an empty frame silently, while one that does not parse is
    // reported first.
    if (pos.empty() || size.empty()) {
        return CCRectZero;
    }
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    if (!parsePair(pos, ',', x, y) || !parsePair(size, 'x', width, height)) {
        report("ad reply: the frame \"%s\" \"%s\" does not read; the ad has none", pos.c_str(), size.c_str());
        return CCRectZero;
    }
    // A size of zero or less in either direction, such as "0x50", gives an empty frame.
    if (!(width > 0) || !(height > 0)) {
        return CCRectZero;
    }
    return TMWebPanel::clampedToScreen(CCRect(x, y, width, height));
}

CCRect TMCreateAdView::screenFrame()
{
    CCDirector* director = CCDirector::sharedDirector();
    // Without an OpenGL view the screen frame is empty.
    CCSize size = director->getOpenGLView() ? director->getWinSize() : CCSizeZero;
    return CCRect(0, 0, size.width, size.height);
}

void TMCreateAdView::newViewWithDictionary(const Json::Value& reply, int adType)
{
    const int result = integerOf(memberOf(reply, "result"));
    const int err = integerOf(memberOf(reply, "err"));
    const bool fullscreen = integerOf(memberOf(reply, "fullscr")) == 1;
    // The error reaches the application, but the rest of the reply is still handled.
    if (err != 0) {
        if (TessimoAdDelegate* application = applicationDelegate()) {
            application->didFailWithMessage(err);
        }
    }
    vbf = integerOf(memberOf(reply, "vbf")) != 0;
    sbd = textOf(memberOf(reply, "sbd"));
    const Json::Value& datas = memberOf(reply, "datas");
    // Only the first entry of "datas" is used. A missing or empty array leaves kind and body
    // empty, so no panel or video is made.
    const Json::Value& ad = datas.isArray() && !datas.empty() ? datas[0u] : noValue();
    const std::string kind = textOf(memberOf(ad, "type"));
    const std::string body = textOf(memberOf(ad, "body"));
    surl = textOf(memberOf(ad, "surl"));
    pturl = textOf(memberOf(ad, "pturl"));
    CCRect frame = frameOfReply(reply);

    const Json::Value& control = memberOf(reply, "ad-act-ctrl");
    if (control.isObject() && control.isMember("req-interval")) {
        int interval = integerOf(control["req-interval"]);
        if (adType == kFixedAd || adType == kFixedAutoAd) {
            // Fixed intervals outside kMinFixedInterval to kMaxFixedInterval fall back to
            // kRetryInterval. Ad types other than fixed and event ignore the interval.
            if (interval < static_cast<int>(kMinFixedInterval) || interval > static_cast<int>(kMaxFixedInterval)) {
                interval = kRetryInterval;
            }
            if (m_delegate) {
                m_delegate->didFixedAdFinished(static_cast<unsigned>(interval));
            }
        } else if (adType == kEventAd) {
            // Event intervals below kMinEventTime become kDefaultEventTime; there is no upper
            // bound.
            if (interval < static_cast<int>(kMinEventTime)) {
                interval = kDefaultEventTime;
            }
            // A full-screen event ad does not report its interval.
            if (!fullscreen && m_delegate) {
                m_delegate->didEventAdFinished(static_cast<unsigned>(interval));
            }
        }
    }

    // A result of 0 means no ad. The network fallback may be created in the reply's frame, and the
    // shown flag and the panels are left as they were.
    if (result == 0) {
        if (TMBasicData::shareTMBasicData().shouldLoadAdmob()) {
            createAdmobView(frame, adType);
        }
        return;
    }
    // From here an ad counts as shown, and the fixed AdMob banners are removed even when the reply
    // is for an event ad.
    m_hasAdView = true;
    removeFixedAdmobView();
    removeFixedAutoAdmobView();
    if (fullscreen) {
        // A full-screen ad ignores the reply's frame and covers the screen.
        frame = screenFrame();
    }
    // A "uad" body is an address to load and a "4ad" or "5ad" body is HTML; a "vad" body goes to
    // the video. Any other kind builds nothing.
    if (kind == "4ad" || kind == "5ad" || kind == "uad") {
        TMWebPanel* panel = createWebViewWithAdType(adType);
        if (!panel) {
            return;
        }
        panel->setFrame(frame);
        if (kind == "uad") {
            panel->loadRequest(body);
        } else {
            panel->loadHTMLString(body);
        }
        if (fullscreen) {
            addCloseButtonForFullscrWebview(panel);
        }
    } else if (kind == "vad") {
        createVideoView(body);
    }
}

TMWebPanel* TMCreateAdView::createWebViewWithAdType(int adType)
{
    TMWebPanel** slot = nullptr;
    if (adType == kFixedAd || adType == kFixedAutoAd) {
        slot = &m_fixedAdView;
    } else if (adType == kEventAd) {
        slot = &m_eventAdView;
    } else {
        return nullptr;
    }
    // The slot keeps its panel across replies, so a second reply reuses it and replaces its
    // content and frame.
    if (!*slot) {
        *slot = TMWebPanel::create();
        (*slot)->retain();
        (*slot)->setDelegate(this);
    }
    return *slot;
}

void TMCreateAdView::addCloseButtonForFullscrWebview(TMWebPanel* panel)
{
    // The mark closes the ad it sits on: a full-screen fixed ad as well.
    if (panel == m_fixedAdView) {
        panel->addCloseButton([this] { removeFixedAd(); });
    } else {
        panel->addCloseButton([this] { closeTessimoFullscrWebview(); });
    }
}

void TMCreateAdView::releasePanel(TMWebPanel*& panel)
{
    if (!panel) {
        return;
    }
    // Clearing the delegate first keeps late load callbacks from reaching the builder.
    panel->setDelegate(nullptr);
    // A panel off screen may still wait for its load: that is given up too.
    if (panel->getParent()) {
        panel->removeFromParentAndCleanup(true);
    } else {
        panel->cleanup();
    }
    // This release balances the retain taken when the slot was filled. The slot is nulled so the
    // next reply makes a new panel.
    panel->release();
    panel = nullptr;
}

void TMCreateAdView::removeEventAd()
{
    // Nothing is dismissed or removed unless an ad is marked shown, and the flag is cleared either
    // way.
    if (m_hasAdView) {
        // The web panel is chosen over the event AdMob banner when both exist.
        CCNode* view = m_eventAdView ? static_cast<CCNode*>(m_eventAdView) : eventAdmobView();
        if (view) {
            willDismiss(view);
        }
        realRemoveEventAd();
    }
    m_hasAdView = false;
}

void TMCreateAdView::realRemoveEventAd()
{
    if (m_eventAdView) {
        releasePanel(m_eventAdView);
    } else {
        removeEventAdmobView();
    }
}

void TMCreateAdView::removeFixedAd()
{
    if (m_hasAdView) {
        // kind records which view to remove so that a delayed removal still takes that one: 1 is
        // the panel, 2 the fixed AdMob banner, 3 the auto one and 0 nothing.
        int kind = 0;
        CCNode* view = nullptr;
        if (m_fixedAdView) {
            kind = 1;
            view = m_fixedAdView;
        } else if ((view = fixedAdmobView())) {
            kind = 2;
        } else if ((view = fixedAutoAdmobView())) {
            kind = 3;
        }
        if (view) {
            willDismiss(view);
        }
        // Only the fixed auto event waits for the animation delay, and the shown flag is cleared
        // now, before the delayed removal runs.
        double delay = m_currentEventName == kFixedAutoEventName ? TMBasicData::shareTMBasicData().animationDelay() : 0;
        if (delay > 0) {
            m_pendingFixedRemovals.push_back(kind);
            // The scheduler keeps the builder until the call has run.
            CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
                schedule_selector(TMCreateAdView::delayedRemoveFixedAd), this, 0, false, 0, static_cast<float>(delay));
        } else {
            realRemoveFixedAd(kind);
        }
    }
    m_hasAdView = false;
}

void TMCreateAdView::delayedRemoveFixedAd(float)
{
    std::vector<int> kinds;
    // The list is swapped out first, so one run handles every removal queued so far and removals
    // queued meanwhile start a new list.
    kinds.swap(m_pendingFixedRemovals);
    for (int kind : kinds) {
        realRemoveFixedAd(kind);
    }
}

void TMCreateAdView::realRemoveFixedAd(int kind)
{
    switch (kind) {
    case 1:
        releasePanel(m_fixedAdView);
        break;
    case 2:
        removeFixedAdmobView();
        break;
    case 3:
        removeFixedAutoAdmobView();
        break;
    default:
        break;
    }
}

void TMCreateAdView::willDismiss(CCNode* view)
{
    if (TessimoAdDelegate* application = applicationDelegate()) {
        application->willDismiss(view, eventParameters());
    }
}

void TMCreateAdView::forNextRequest()
{
    if (m_delegate) {
        m_delegate->didFixedAdFinished(kRetryInterval);
    }
}

void TMCreateAdView::orientationChanged()
{
    changedFrame(screenFrame());
}

void TMCreateAdView::changedFrame(const CCRect& frame)
{
    // A playing video takes the new frame first. Otherwise only the event panel that has a close
    // button, the full-screen one, follows the screen.
    if (changedVideoFrame(frame)) {
        return;
    }
    if (m_eventAdView && m_eventAdView->hasCloseButton()) {
        m_eventAdView->setFrame(frame);
    }
}

void TMCreateAdView::createMovieController(const std::string& url)
{
    createVideoView(url);
}

void TMCreateAdView::closeView()
{
    // Shows both existing panels again; a panel already released is not recreated.
    for (TMWebPanel* panel : { m_eventAdView, m_fixedAdView }) {
        if (panel) {
            panel->setVisible(true);
        }
    }
}

bool TMCreateAdView::webPanelShouldStartLoad(TMWebPanel* panel, const std::string& url, bool tapped)
{
    if (std::string_view(url).starts_with(kCommandScheme)) {
        // Each command gets a new bridge, which destroys the previous one. Returning false keeps
        // the panel from loading the command as a page.
        m_bigHandler = std::make_unique<TMBigHandler>();
        m_bigHandler->setDelegate(this);
        m_bigHandler->createBigView(url, panel);
        return false;
    }
    // Loads the panel starts itself proceed inside it. A tapped link opens in the browser, and the
    // panel does not navigate.
    if (!tapped) {
        return true;
    }
    TMAdAddress::openInBrowser(url);
    return false;
}

void TMCreateAdView::webPanelDidFinishLoad(TMWebPanel* panel)
{
    TessimoAdDelegate* application = applicationDelegate();
    // Only a panel not yet on screen counts as received, so later loads in a shown panel are not
    // reported again.
    if (application && !panel->getParent()) {
        application->didReceived(panel, eventParameters());
    }
}

void TMCreateAdView::webPanelDidFailLoad(TMWebPanel*, int code)
{
    if (TessimoAdDelegate* application = applicationDelegate()) {
        // The load's error code goes to the same application call that receives the reply's "err".
        application->didFailWithMessage(code);
    }
}
