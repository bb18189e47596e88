// The engine-drawn panel that stands where a web view would show an ad or a
// page. Nothing of a page ever runs: HTML shows as its title and text with
// the tags taken out, and its links are kept; an address shows its host.
// A load finishes on the next frame; an address that is not http or https
// fails to load with kLoadFailedCode. A tap on the panel follows its first
// link (an address load follows the address itself), asking the delegate
// first.
//
// Frames are in points with the origin at the top left of the screen, as
// the ad server gives them; the panel places itself in engine coordinates.
//
// A panel with a close mark (a full page) takes the back key while it is on
// the screen and answers it as the mark does; one without (a banner) lets
// the key pass to what lies under it.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"

#include <functional>
#include <string>
#include <vector>

namespace engine2d {
class CCLabelTTF;
class CCSprite;
class CCTouch;
} // namespace engine2d

class TMWebPanel;

// All optional.
class TMWebPanelDelegate {
public:
    // A load is about to start: tapped when a tapped link asks it. False
    // stops it.
    virtual bool webPanelShouldStartLoad(TMWebPanel* panel, const std::string& url, bool tapped);
    virtual void webPanelDidFinishLoad(TMWebPanel* panel);
    virtual void webPanelDidFailLoad(TMWebPanel* panel, int code);

protected:
    ~TMWebPanelDelegate() = default;
};

class TMWebPanel : public engine2d::CCNode,
                   public engine2d::CCTargetedTouchDelegate,
                   public engine2d::CCKeypadDelegate {
public:
    static constexpr int kLoadFailedCode = 101;
    // The close button's picture in the resource bundle.
    static constexpr const char* kCloseButtonImage = "TessimoAdRes.bundle/close_button.png";

    // Autoreleased.
    static TMWebPanel* create();

    TMWebPanelDelegate* delegate() const { return m_delegate; }
    void setDelegate(TMWebPanelDelegate* delegate) { m_delegate = delegate; }

    // Shows HTML text: its title and text without tags; its links are kept.
    void loadHTMLString(const std::string& html);
    // Shows the page at an address: its host. Addresses other than http(s)
    // fail to load.
    void loadRequest(const std::string& url);

    // Points, origin at the top left of the screen. Oversized frames are
    // clamped to the screen, negative sizes read as empty.
    void setFrame(const engine2d::CCRect& frame);
    // The frame as the panel takes it: a size that is negative or not a
    // number reads as empty; one larger than the screen, or reaching past
    // it, is clamped into it.
    static engine2d::CCRect clampedToScreen(const engine2d::CCRect& frame);
    const engine2d::CCRect& frame() const { return m_frame; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }
    bool scalesPageToFit() const { return m_scalesPageToFit; }

    // A close mark at the panel's top right; a tap on it calls action.
    void addCloseButton(std::function<void()> action);
    bool hasCloseButton() const { return m_closeButton != nullptr; }
    // The close mark's frame within the screen (points, top left).
    engine2d::CCRect closeButtonFrame() const;

    // What the panel shows.
    const std::string& title() const { return m_title; }
    const std::string& text() const { return m_text; }
    const std::string& host() const { return m_host; }
    const std::vector<std::string>& links() const { return m_links; }
    // The page's address for an address load, else empty.
    const std::string& address() const { return m_address; }
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loadPending; }

    // A tap at a screen point (points, top left): the close mark's action,
    // else the first link. True when the point was on the panel.
    bool tapAt(const engine2d::CCPoint& screenPoint);
    // Follows the first link as a tap on the panel does.
    void followFirstLink();

    // While on screen the panel takes the touches that begin on it (a tap
    // ends where it began).
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void keyBackClicked() override;

protected:
    TMWebPanel();
    ~TMWebPanel() override;

private:
    // Shows the page at an address; the delegate has been asked.
    void showAddress(const std::string& url);
    void startLoad();
    void layoutContent();
    // The close mark's action; it may let go of the panel.
    void close();
    // On the keypad dispatcher while the panel is running with a close mark.
    void takeBackKey(bool take);

    TMWebPanelDelegate* m_delegate = nullptr;
    engine2d::CCRect m_frame;
    bool m_scalesPageToFit = false;
    std::string m_title;
    std::string m_text;
    std::string m_host;
    std::string m_address;
    std::vector<std::string> m_links;
    bool m_loaded = false;
    bool m_loadPending = false;
    bool m_loadFails = false;
    bool m_touchRegistered = false;
    bool m_keyRegistered = false;
    engine2d::CCLabelTTF* m_titleLabel = nullptr;
    engine2d::CCLabelTTF* m_textLabel = nullptr;
    engine2d::CCLabelTTF* m_hostLabel = nullptr;
    engine2d::CCSprite* m_background = nullptr;
    engine2d::CCNode* m_closeButton = nullptr;
    std::function<void()> m_closeAction;
};
