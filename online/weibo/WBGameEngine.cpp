/*
 * Holds the app's key and secret and the player's Weibo session, and drives a login through a
 * WBOauthView. authorizeWithWBGame makes the view, retains it and sets itself as its delegate. The
 * view's addresses come back through handleOpenURL, which passes them to the view's submitAddress.
 * A good redirect ends in LoginSuccess, which saves the session key in the keychain and the expiry
 * and id in the user defaults. isSignning reads that stored session back later, and signOut wipes
 * it from memory and from both stores.
 */
#include "online/weibo/WBGameEngine.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>

#include "analytics/ServerSettings.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Keychain.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UserDefaults.h"

using namespace engine2d;

// Created on first use and never deleted, with an empty key and secret until
// initWithAppKeyAndSecret is called.
WBGameEngine& WBGameEngine::sharedInstance()
{
    static WBGameEngine* engine = new WBGameEngine("", "");
    return *engine;
}

WBGameEngine::WBGameEngine(const std::string& appKey, const std::string& appSecret)
{
    initWithAppKeyAndSecret(appKey, appSecret);
}

WBGameEngine::~WBGameEngine()
{
    // Detaches and releases any held view so it cannot call back into a destroyed engine, and
    // stops a refresh request still in flight.
    setOauthView(nullptr);
    if (m_refreshTransfer) {
        m_refreshTransfer->cancel();
    }
}

void WBGameEngine::initWithAppKeyAndSecret(const std::string& appKey, const std::string& appSecret)
{
    m_appKey = appKey;
    m_appSecret = appSecret;
}

void WBGameEngine::setOauthView(WBOauthView* view)
{
    // Retaining the new view before releasing the old one keeps a repeated call with the same view
    // from dropping its count to zero.
    if (view) {
        view->retain();
    }
    if (m_oauthView) {
        // A view still up must not report to an engine that is gone.
        m_oauthView->setOauthDelegate(nullptr);
        m_oauthView->release();
    }
    m_oauthView = view;
}

WBOauthView* WBGameEngine::oauthView() const
{
    // A view that has finished but is still retained counts as none, so a new login can start
    // after an old one ended.
    return m_oauthView && m_oauthView->isInProgress() ? m_oauthView : nullptr;
}

void WBGameEngine::startAuthorize() { authorizeWithWBGame(true, true); }

void WBGameEngine::authorizeWithWBGame(bool /*wbGame*/, bool /*safariAuth*/)
{
    if (oauthView()) {
        // One login at a time: the one on the screen goes on.
        return;
    }
    // The login page address is the game host plus kLoginPath, with the app key sent as "source".
    WBOauthView* view = WBOauthView::create(joinUrl(serverAddress(Server::WeiboGame), kLoginPath),
        { { "source", m_appKey }, { "response_type", "ios" } });
    if (!view) {
        report("weibo: the login panel could not be made");
        return;
    }
    // The delegate must be set before showing, because showRequstView can fail at once through
    // didFailLoad and isCancel, and NotLogin must reach this engine.
    setOauthView(view);
    view->setOauthDelegate(this);
    view->showRequstView();
}

bool WBGameEngine::isUnexpired(const std::string& expiry)
{
    if (expiry.empty()) {
        return false;
    }
    // strtoll sets errno only on error, so it is cleared first; any character left over fails, so
    // "150x" is false. Empty text is refused earlier because strtoll would read it as 0.
    errno = 0;
    char* end = nullptr;
    const long long seconds = std::strtoll(expiry.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') {
        return false;
    }
    return seconds > static_cast<long long>(std::time(nullptr));
}

bool WBGameEngine::isSignning()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    std::string expiry;
    defaults.stringForKey(kExpirationDate, expiry);
    m_expirationDate = expiry;
    // A missing keychain entry gives an empty key, which counts as signed out.
    m_sessionKey = Keychain::get(kSessionKey).value_or("");
    return !m_sessionKey.empty() && isUnexpired(m_expirationDate);
}

void WBGameEngine::signOut()
{
    m_expirationDate.clear();
    m_sessionKey.clear();
    m_curruntID.clear();
    deleteLoginInfo();
    if (m_engineDelegate) {
        m_engineDelegate->loginOut();
    }
}

void WBGameEngine::saveLoginInfo()
{
    // The id is the key's text after its last "_": "x_100_u7" gives "u7", and a key with no "_" is
    // used whole.
    const std::size_t last = m_sessionKey.rfind('_');
    m_curruntID = last == std::string::npos ? m_sessionKey : m_sessionKey.substr(last + 1);
    // A failed keychain write is only reported; the expiry and id are still written to the
    // defaults.
    if (!Keychain::set(kSessionKey, m_sessionKey)) {
        report("weibo: the session could not be kept; the next launch starts signed out");
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(kExpirationDate, m_expirationDate);
    defaults.setString(kCurrentId, m_curruntID);
    defaults.synchronize();
}

void WBGameEngine::deleteLoginInfo()
{
    Keychain::remove(kSessionKey);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const char* key : { kExpirationDate, kRefreshToken, kCurrentId }) {
        defaults.removeObjectForKey(key);
    }
    defaults.synchronize();
}

bool WBGameEngine::handleOpenURL(const std::string& url)
{
    // A blank or whitespace-only address is refused without touching the view.
    if (url.find_first_not_of(" \t\r\n") == std::string::npos) {
        return false;
    }
    WBOauthView* view = oauthView();
    if (!view) {
        // A login result nobody asked for signs nobody in.
        report(
            "weibo: an address with a login result came while no login was asked for; nobody is signed in");
        // Returns true, so the address counts as handled even though nobody is signed in.
        return true;
    }
    const std::map<std::string, std::string> params = WBOauthView::addressParams(url);
    const auto signal = params.find("signal_code");
    // The close signal is read from the same parsed parameters the view uses, so the return value
    // agrees with the view's own choice to cancel.
    const bool closes = signal != params.end() && signal->second == "close";
    view->submitAddress(url);
    return !closes;
}

void WBGameEngine::getRefreshToken()
{
    if (!isSignning()) {
        return;
    }
    HttpRequest request;
    request.url = joinUrl(serverAddress(Server::WeiboGame), kRefreshTokenPath);
    request.method = "POST";
    request.body = "source=" + HttpClient::percentEncode(m_appKey);
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    // Only one refresh request runs at a time; a newer call stops the one before it.
    if (m_refreshTransfer) {
        m_refreshTransfer->cancel();
    }
    m_refreshTransfer = HttpClient::start(std::move(request), [](const HttpResponse&) {});
}

void WBGameEngine::LoginSuccess(
    const std::string& token, const std::string& expiry, const std::string& /*refresh*/)
{
    // The expiry is the decimal seconds text built by the view's isSucceed. The refresh token is
    // neither kept nor stored.
    m_expirationDate = expiry;
    m_sessionKey = token;
    saveLoginInfo();
    if (m_engineDelegate) {
        m_engineDelegate->didLoginSuccessed();
    }
}

void WBGameEngine::NotLogin(const std::string& message)
{
    if (m_engineDelegate) {
        m_engineDelegate->didNotLogin(message);
    }
}
