#include "sdk/ads/TMBigHandler.h"

#include "sdk/ads/TMAdAddress.h"
#include "sdk/ads/TMBasicData.h"
#include "sdk/ads/TMCreateAdView.h"

#include "engine2d/base_nodes/CCNode.h"

#include <climits>
#include <cstdlib>

using namespace engine2d;

namespace {

constexpr const char* kBridgeScheme = "tessimo://";
constexpr const char* kBridgePath = "jsctrl/?";

bool isCommandStart(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The leading integer of a value, as the platform's text-to-integer reads
// it: 0 when there is none, held within the int's range.
int commandInteger(const std::map<std::string, std::string>& pairs, const char* key)
{
    const auto found = pairs.find(key);
    if (found == pairs.end()) {
        return 0;
    }
    const long value = std::strtol(found->second.c_str(), nullptr, 10);
    return static_cast<int>(std::max<long>(INT_MIN, std::min<long>(INT_MAX, value)));
}

std::string commandText(const std::map<std::string, std::string>& pairs, const char* key)
{
    const auto found = pairs.find(key);
    return found == pairs.end() ? std::string() : found->second;
}

} // namespace

TMBigHandler::TMBigHandler() = default;

TMBigHandler::~TMBigHandler()
{
    releasePage();
    if (m_currentView) {
        m_currentView->setVisible(true);
        m_currentView->release();
    }
}

std::map<std::string, std::string> TMBigHandler::commandPairs(const std::string& parameters)
{
    std::map<std::string, std::string> pairs;
    size_t start = 0;
    while (start <= parameters.size()) {
        size_t end = parameters.find('&', start);
        if (end == std::string::npos) {
            end = parameters.size();
        }
        const std::string pair = parameters.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos) {
            const size_t second = pair.find('=', equals + 1);
            pairs[pair.substr(0, equals)] = pair.substr(
                equals + 1, second == std::string::npos ? std::string::npos : second - equals - 1);
        }
        start = end + 1;
    }
    return pairs;
}

void TMBigHandler::createBigView(const std::string& address, CCNode* issuingView)
{
    if (!isCommandStart(address, kBridgeScheme)) {
        return;
    }
    const std::string command = address.substr(std::char_traits<char>::length(kBridgeScheme));
    if (!isCommandStart(command, kBridgePath)) {
        return;
    }
    const auto pairs = commandPairs(command.substr(std::char_traits<char>::length(kBridgePath)));
    const std::string mode = commandText(pairs, "mode");
    const std::string type = commandText(pairs, "type");
    const std::string url = commandText(pairs, "url");

    if (type == "video") {
        if (m_delegate) {
            m_delegate->createMovieController(url);
        }
    } else if (type == "html" && mode == "window") {
        const CCRect frame(static_cast<float>(commandInteger(pairs, "x")), static_cast<float>(commandInteger(pairs, "y")),
            static_cast<float>(commandInteger(pairs, "w")), static_cast<float>(commandInteger(pairs, "h")));
        openPage(url, frame, false, issuingView);
    } else if (type == "html" && mode == "fullscreen") {
        openPage(url, TMCreateAdView::screenFrame(), true, issuingView);
    }

    if (commandText(pairs, "exit") == "true") {
        closeTessimoView();
    }
}

void TMBigHandler::openPage(const std::string& url, const CCRect& frame, bool fullScreen, CCNode* issuingView)
{
    // A command from inside the page keeps the ad view the page stands over.
    if (issuingView && issuingView != m_newWebView && issuingView != m_currentView) {
        issuingView->retain();
        if (m_currentView) {
            m_currentView->release();
        }
        m_currentView = issuingView;
    }
    if (m_currentView) {
        m_currentView->setVisible(false);
    }
    releasePage();
    TMWebPanel* page = TMWebPanel::create();
    if (!page) {
        return;
    }
    page->retain();
    m_newWebView = page;
    m_fullAd = fullScreen;
    page->setFrame(frame);
    page->setScalesPageToFit(fullScreen);
    page->setDelegate(this);
    page->loadRequest(url);
    if (TessimoAdDelegate* application = TMBasicData::shareTMBasicData().delegate()) {
        application->didReceived(page, TMAdParameters());
    }
    page->addCloseButton([this] { closeTessimoView(); });
}

void TMBigHandler::releasePage()
{
    if (!m_newWebView) {
        return;
    }
    TMWebPanel* page = m_newWebView;
    m_newWebView = nullptr;
    page->setDelegate(nullptr);
    page->removeFromParentAndCleanup(true);
    page->release();
}

void TMBigHandler::closeTessimoView()
{
    releasePage();
    m_fullAd = false;
    if (m_delegate) {
        m_delegate->closeView();
    }
}

void TMBigHandler::changedFrame(const CCRect& frame)
{
    if (m_fullAd && m_newWebView) {
        m_newWebView->setFrame(frame);
    }
}

bool TMBigHandler::webPanelShouldStartLoad(TMWebPanel* panel, const std::string& url, bool tapped)
{
    if (isCommandStart(url, kBridgeScheme)) {
        createBigView(url, panel);
        return false;
    }
    if (!tapped) {
        return true;
    }
    // Nothing of a page is shown here, so a tapped link always goes to the
    // browser, where the player can see it.
    TMAdAddress::openInBrowser(url);
    return false;
}
