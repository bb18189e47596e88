// The "tessimo://" command bridge: parses a command an ad's panel issued
// ("tessimo://jsctrl/?" and pairs key=value joined by "&", nothing
// percent-decoded) and opens a page panel at its frame, starts a video
// through its delegate, or closes the page it opened. It keeps only its
// newest page. Nothing of a page runs: a tap on it follows its address, a
// web address to the desktop's browser, a "tessimo://" one back to this
// bridge; other schemes are refused.
//
// Pairs without "=", unknown keys, and modes or types other than "window",
// "fullscreen", "html" and "video" are ignored; a page needs one of the
// two modes.
#pragma once

#include "sdk/ads/TMBigHandlerProtocol.h"
#include "sdk/ads/TMWebPanel.h"

#include "engine2d/cocoa/CCGeometry.h"

#include <map>
#include <string>

namespace engine2d {
class CCNode;
}

class TMBigHandler : public TMWebPanelDelegate {
public:
    TMBigHandler();
    // An open page goes with its bridge, and the ad view it hid comes back.
    ~TMBigHandler();
    TMBigHandler(const TMBigHandler&) = delete;
    TMBigHandler& operator=(const TMBigHandler&) = delete;

    TMBigHandlerProtocol* delegate() const { return m_delegate; }
    void setDelegate(TMBigHandlerProtocol* delegate) { m_delegate = delegate; }

    // The command's pairs: a later key overrides an earlier one; a value
    // ends at a second "=".
    static std::map<std::string, std::string> commandPairs(const std::string& parameters);

    // address: the command; issuingView: the panel whose link issued it.
    void createBigView(const std::string& address, engine2d::CCNode* issuingView);
    // The page's close button.
    void closeTessimoView();
    // A full-screen page follows the screen's new frame (points, top left).
    void changedFrame(const engine2d::CCRect& frame);

    // The page the latest "html" command opened, or null.
    TMWebPanel* newWebView() const { return m_newWebView; }
    bool fullAd() const { return m_fullAd; }

    // TMWebPanelDelegate: links inside the page.
    bool webPanelShouldStartLoad(TMWebPanel* panel, const std::string& url, bool tapped) override;

private:
    void openPage(const std::string& url, const engine2d::CCRect& frame, bool fullScreen,
        engine2d::CCNode* issuingView);
    void releasePage();

    TMBigHandlerProtocol* m_delegate = nullptr;
    engine2d::CCNode* m_currentView = nullptr; // retained while it is hidden
    TMWebPanel* m_newWebView = nullptr; // retained
    bool m_fullAd = false;
};
