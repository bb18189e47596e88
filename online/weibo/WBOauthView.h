// The Weibo login view. No web engine runs here: showing the view opens the
// platform's login page through the desktop's URL opener and lays a panel
// over the running scene, where the player pastes or types the address the
// browser ended on, or cancels. That address goes through the same page-load
// watcher a web view would feed: a "signal_code=close" cancels, and the
// login's own redirect (an address beginning with "wyx" that carries an
// access token) signs the player in.
//
// The view is modal: it takes every touch, and the back key, which gives the
// login up as its Cancel button does (the panel the login was asked from
// stays as it was).
//
// A redirect signs in only while this view's login is in progress, and only
// with a token of the platform's shape ("<...>_<issued>_<user id>") whose
// expiry lies ahead and within kMaxSessionSeconds of its issue; any other
// address leaves the view up with a line on the log.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/text_input_node/CCIMEDelegate.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCLabelTTF;
class CCSprite;
}

// What the view reports to the login engine.
class OauthViewDelegate {
public:
    virtual ~OauthViewDelegate() = default;
    // A completed login: the token, the expiry ("%d" seconds since 1970) and
    // the refresh token.
    virtual void LoginSuccess(const std::string& token, const std::string& expiry, const std::string& refresh)
        = 0;
    virtual void NotLogin(const std::string& message) = 0;
    // The address the player hands in, as the application would be handed
    // the address a login ended on; true when it was taken.
    virtual bool handleOpenURL(const std::string& url) = 0;
};

class WBOauthView : public BackKeyPanel<engine2d::CCLayerColor>, public engine2d::CCIMEDelegate {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    // Ahead of the scene's menus and of the game's alerts.
    static constexpr int kTouchPriority = -1100;
    static constexpr int kViewZ = 10100;
    // The longest session a token may announce.
    static constexpr long long kMaxSessionSeconds = 10LL * 365 * 24 * 3600;
    // The longest address the field takes.
    static constexpr std::size_t kMaxAddressLength = 8192;
    enum Button { kPasteButton, kSignInButton, kCancelButton, kButtonCount };

    // Autoreleased; the login page is the address with the parameters.
    static WBOauthView* create(const std::string& serverURL, const Params& params);
    ~WBOauthView() override;

    void setOauthDelegate(OauthViewDelegate* delegate) { m_oauthDelegate = delegate; }
    OauthViewDelegate* getOauthDelegate() const { return m_oauthDelegate; }
    const std::string& getLoadingURL() const { return m_loadingURL; }

    // Opens the login page and puts the view on the running scene. When no
    // browser takes the page, an alert says so in the player's language and
    // the login is given up.
    void showRequstView();

    // The page-load watcher: the view's reading of an address about to load.
    // Loading always goes on.
    bool shouldStartLoad(const std::string& address);
    // The address the player hands in (pasted or typed), blanks trimmed.
    void submitAddress(const std::string& text);
    // The buttons: the clipboard's text handed in, the typed text handed
    // in, the login given up.
    void paste();
    void signIn();
    void cancel();
    // A page that could not be opened cancels the login.
    void didFailLoad(const std::string& domain);

    // The login's redirect, read as its parameters: the token, its lifetime
    // and the refresh token, each by its exact name.
    void isSucceed(const std::map<std::string, std::string>& params);
    void isCancel(const std::string& message);
    void dismissClean();
    // True until the login ended (success, cancellation or load error).
    bool isInProgress() const { return m_inProgress; }

    // The text typed into the field.
    const std::string& fieldText() const { return m_field; }
    // Where a button is on the screen (for taps).
    engine2d::CCPoint buttonCentre(Button button) const;
    // The frame the login page's stand-in takes, by device and orientation.
    static engine2d::CCSize webViewSize(bool pad, bool landscape);

    // base, "?" and the pairs key=value joined by "&", each value escaped
    // (every byte but letters, digits and "-._~"); base alone without pairs.
    static std::string generateURL(const std::string& base, const Params& params);
    // "k=v&k2=v2" into pairs, the values percent-decoded; pieces without "="
    // are skipped.
    static std::map<std::string, std::string> parseURLParams(const std::string& query);
    // The parameters an address carries: its fragment's, or its query's
    // when it has none, as parseURLParams reads them (the last of a name
    // repeated counts). Names match exactly, never as a piece of the text:
    // "fake_access_token" is not "access_token".
    static std::map<std::string, std::string> addressParams(const std::string& address);
    // The session's end from the token ("<...>_<issued>_<user id>") and the
    // announced lifetime, in seconds since 1970; false for a token or
    // lifetime out of shape or bounds.
    static bool sessionExpiry(const std::string& token, const std::string& expiresIn, long long& expiry);

    void onExit() override;
    void registerWithTouchDispatcher() override;
    void keyBackClicked() override { cancel(); }
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void insertText(const char* text, std::size_t length) override;
    void deleteBackward() override;

private:
    WBOauthView() = default;
    bool initWithURL(const std::string& serverURL, const Params& params);
    void boundWebView();
    void sizeToFitOrientation();
    void refreshField();
    void handIn(const std::string& text);
    void releaseKeyboard();
    int buttonAt(const engine2d::CCPoint& point) const;

    Params m_paramsDic;
    std::string m_serverURL;
    std::string m_loadingURL;
    std::string m_field;
    OauthViewDelegate* m_oauthDelegate = nullptr; // not retained
    engine2d::CCSprite* m_webView = nullptr; // a child: the login page's stand-in
    engine2d::CCLabelTTF* m_fieldLabel = nullptr;
    engine2d::CCRect m_fieldFrame; // in the web view
    engine2d::CCRect m_buttonFrames[kButtonCount]; // in the web view
    int m_pressedButton = -1;
    bool m_inProgress = false;
    bool m_registeredForText = false;
};
