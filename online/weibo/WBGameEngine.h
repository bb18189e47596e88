// The Weibo login engine: the application's key and secret and the player's
// session. Its login opens the login view (WBOauthView) and turns the view's
// success into a stored session.
//
// The session key is a secret and lives in the credential store under
// "session_key"; its expiry ("expiration_Date", "%d" seconds since 1970) and
// the player's platform id ("currentID", the key's last "_" part) live in
// the user defaults. A session whose expiry has passed counts as signed out.
//
// The access token and secret fields are kept in memory only: nothing here
// writes or logs them.
#pragma once

#include <memory>
#include <string>

#include "online/weibo/WBOauthView.h"

namespace engine2d {
class HttpTransfer;
}

// What the engine's owner hears of a login.
class WBEngineDelegate {
public:
    virtual ~WBEngineDelegate() = default;
    virtual void didLoginSuccessed() = 0;
    virtual void loginOut() = 0;
    virtual void didNotLogin(const std::string& message) = 0;
};

class WBGameEngine : public OauthViewDelegate {
public:
    // The stored session's keys.
    static constexpr const char* kSessionKey = "session_key";
    static constexpr const char* kExpirationDate = "expiration_Date";
    static constexpr const char* kCurrentId = "currentID";
    static constexpr const char* kRefreshToken = "refresh_token";
    // The login page's path on the platform's game host.
    static constexpr const char* kLoginPath = "oauth/auth/";
    static constexpr const char* kRefreshTokenPath = "oauth/auth/token";

    // An engine for whoever wants one without making it; its key and secret
    // are empty until initWithAppKeyAndSecret.
    static WBGameEngine& sharedInstance();

    WBGameEngine(const std::string& appKey, const std::string& appSecret);
    ~WBGameEngine() override;
    WBGameEngine(const WBGameEngine&) = delete;
    WBGameEngine& operator=(const WBGameEngine&) = delete;

    void initWithAppKeyAndSecret(const std::string& appKey, const std::string& appSecret);

    // Opens the login view.
    void startAuthorize();
    void authorizeWithWBGame(bool wbGame, bool safariAuth);

    // Loads the stored session into the fields; true when a key and an
    // expiry still ahead are stored.
    bool isSignning();
    // Forgets the session, here and in the stores, and tells the delegate.
    void signOut();
    void saveLoginInfo();
    static void deleteLoginInfo();
    // True while the stored expiry text names a time still ahead.
    static bool isUnexpired(const std::string& expiry);

    // The address a login ended on, handed to the application: here the
    // address the player pastes into the login view, which the view then
    // reads as it reads a page about to load. Only a login of this engine
    // that is in progress takes it. False for an empty address and for the
    // close page (which cancels the login); true for every other.
    bool handleOpenURL(const std::string& url) override;
    // Asks the platform to renew the session while one is stored; the reply
    // is not read.
    void getRefreshToken();

    void LoginSuccess(
        const std::string& token, const std::string& expiry, const std::string& refresh) override;
    void NotLogin(const std::string& message) override;

    const std::string& appKey() const { return m_appKey; }
    const std::string& appSecret() const { return m_appSecret; }
    const std::string& sessionKey() const { return m_sessionKey; }
    const std::string& expirationDate() const { return m_expirationDate; }
    const std::string& curruntID() const { return m_curruntID; }
    const std::string& accessToken() const { return m_accessToken; }
    void setAccessToken(const std::string& token) { m_accessToken = token; }
    const std::string& secret() const { return m_secret; }
    void setSecret(const std::string& secret) { m_secret = secret; }
    // The login view while it is shown, or null.
    WBOauthView* oauthView() const;
    void setEngineDelegate(WBEngineDelegate* delegate) { m_engineDelegate = delegate; }

private:
    void setOauthView(WBOauthView* view);

    std::string m_appKey;
    std::string m_appSecret;
    std::string m_sessionKey;
    std::string m_expirationDate;
    std::string m_curruntID;
    std::string m_accessToken;
    std::string m_secret;
    std::shared_ptr<engine2d::HttpTransfer> m_refreshTransfer;
    WBOauthView* m_oauthView = nullptr; // retained
    WBEngineDelegate* m_engineDelegate = nullptr; // not retained
};
