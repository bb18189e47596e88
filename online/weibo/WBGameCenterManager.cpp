/*
 * Holds the Weibo application's settings and the player's stored session, and links the login
 * engine and the REST calls to one delegate. startAuthorize reads the settings and makes the
 * engine from the key and secret; showStartAuthorize then opens the engine's login. The engine's
 * callbacks reload the stored session before telling the delegate. Each REST call goes to the
 * shared WBGameApiManager with this manager as its delegate, and replies come back through
 * requestFinished and requestFailed to m_delegate.
 */
#include "online/weibo/WBGameCenterManager.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Keychain.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UserDefaults.h"

using namespace engine2d;

namespace {

WBGameCenterManager* g_sharedCentre = nullptr;

// A missing key, or a value that is not a string, gives an empty text.
std::string textOf(CCDictionary* settings, const char* key)
{
    auto* text = dynamic_cast<CCString*>(settings->objectForKey(key));
    return text ? text->getCString() : "";
}

} // namespace

WBGameCenterManager* WBGameCenterManager::sharedInstance()
{
    if (!g_sharedCentre) {
        g_sharedCentre = new WBGameCenterManager();
    }
    return g_sharedCentre;
}

void WBGameCenterManager::purgeSharedInstance()
{
    // The calls in flight go first, so that none reports to a manager gone.
    WBGameApiManager::purgeSharedInstance();
    delete g_sharedCentre;
    g_sharedCentre = nullptr;
}

void WBGameCenterManager::getPlistInfo()
{
    // Everything is cleared first, so rereading a missing or partial plist keeps nothing from an
    // earlier read.
    m_appkey.clear();
    m_secret.clear();
    m_gamename.clear();
    m_iconurl.clear();
    m_achievementArray.clear();
    std::vector<unsigned char> bytes;
    const std::string path = CCFileUitlAddtion::bundleResource(kSettingsFile);
    CCDictionary* settings = nullptr;
    // An empty resource path or a failed read leaves settings null and leads to the report below.
    if (!path.empty() && FileIO::readWholeFile(path, "rb", bytes)) {
        settings = PropertyList::parseDictionary(bytes.data(), bytes.size());
    }
    if (settings) {
        m_appkey = textOf(settings, "appkey");
        m_secret = textOf(settings, "appsecret");
        m_gamename = textOf(settings, "gamename");
        m_iconurl = textOf(settings, "iconurl");
        if (auto* list = dynamic_cast<CCArray*>(settings->objectForKey("achievement"))) {
            for (unsigned i = 0; i < list->count(); ++i) {
                // Entries that are not strings are skipped, so this list can be shorter than the
                // plist's array.
                if (auto* entry = dynamic_cast<CCString*>(list->objectAtIndex(i))) {
                    m_achievementArray.emplace_back(entry->getCString());
                }
            }
        }
        // The parsed dictionary is released here; only the copied strings are kept.
        settings->release();
    } else {
        report("weibo: %s cannot be read; the platform's calls go without a key", kSettingsFile);
    }
    // The plist's value is passed as the fallback. With neither a setting nor a plist value, the
    // key and secret stay empty.
    m_appkey = AppSettings::text("WeiboAppKey", m_appkey);
    m_secret = AppSettings::text("WeiboAppSecret", m_secret);
}

void WBGameCenterManager::startAuthorize()
{
    getPlistInfo();
    // Each call replaces the engine. showStartAuthorize does nothing until this has run once.
    m_gameEngine = std::make_unique<WBGameEngine>(m_appkey, m_secret);
    m_gameEngine->setEngineDelegate(this);
}

void WBGameCenterManager::showStartAuthorize(bool /*flag*/)
{
    if (m_gameEngine) {
        m_gameEngine->startAuthorize();
    }
}

bool WBGameCenterManager::isSignning()
{
    // The session is reloaded from storage on every call: the key from the keychain, and the
    // expiry and user id from the user defaults.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    m_sessionKey = Keychain::get(WBGameEngine::kSessionKey).value_or("");
    // Cleared first so that no earlier value survives a read that sets nothing.
    m_expirationDate.clear();
    m_currentUserId.clear();
    defaults.stringForKey(WBGameEngine::kExpirationDate, m_expirationDate);
    defaults.stringForKey(WBGameEngine::kCurrentId, m_currentUserId);
    // The user id is loaded but not tested. An empty key or an expired date gives false.
    return !m_sessionKey.empty() && WBGameEngine::isUnexpired(m_expirationDate);
}

void WBGameCenterManager::signOut()
{
    // No web view keeps cookies here: the stored session is all there is.
    WBGameEngine::deleteLoginInfo();
    // The fields are cleared as well, so sessionKey() sends nothing after sign-out.
    m_sessionKey.clear();
    m_expirationDate.clear();
    m_currentUserId.clear();
}

template <typename Call> void WBGameCenterManager::forward(Call call)
{
    // The call runs at once, using references to the caller's arguments. The delegate is set after
    // each call, which replaces any delegate other code put on the API manager.
    WBGameApiManager* api = WBGameApiManager::sharedInstance();
    call(*api);
    api->setDelegate(this);
}

void WBGameCenterManager::userInfo(const std::string& uid)
{
    forward([&](WBGameApiManager& api) { api.userInfo(uid); });
}

void WBGameCenterManager::userFriends(int page, int count, int trim)
{
    forward([&](WBGameApiManager& api) { api.userFriends(page, count, trim); });
}

void WBGameCenterManager::userFriendIds(int page, int count)
{
    forward([&](WBGameApiManager& api) { api.userFriendIds(page, count); });
}

void WBGameCenterManager::userAppFriends(int trim)
{
    forward([&](WBGameApiManager& api) { api.userAppFriends(trim); });
}

void WBGameCenterManager::userAppFriendIDS()
{
    forward([&](WBGameApiManager& api) { api.userAppFriendIDS(); });
}

void WBGameCenterManager::userAreFriend(const std::string& uid1, const std::string& uid2)
{
    forward([&](WBGameApiManager& api) { api.userAreFriend(uid1, uid2); });
}

void WBGameCenterManager::showAchievementAPI()
{
    forward([&](WBGameApiManager& api) { api.showAchievementAPI(); });
}

void WBGameCenterManager::postAchievement(const std::string& achievementId)
{
    forward([&](WBGameApiManager& api) { api.postAchievement(achievementId); });
}

void WBGameCenterManager::postUserScore(int rankId, int value)
{
    forward([&](WBGameApiManager& api) { api.postUserScore(rankId, value); });
}

void WBGameCenterManager::leaderboardsGetFriends(const std::string& rankId)
{
    forward([&](WBGameApiManager& api) { api.leaderboardsGetFriends(rankId); });
}

void WBGameCenterManager::leaderboardsIncrement(const std::string& rankId, const std::string& value)
{
    forward([&](WBGameApiManager& api) { api.leaderboardsIncrement(rankId, value); });
}

void WBGameCenterManager::leaderboardsGetTotal(const std::string& rankId)
{
    forward([&](WBGameApiManager& api) { api.leaderboardsGetTotal(rankId); });
}

void WBGameCenterManager::uploadStatuses(
    const std::string& status, const std::string& jpeg, const std::string& secret)
{
    forward([&](WBGameApiManager& api) { api.uploadStatuses(status, jpeg, secret); });
}

void WBGameCenterManager::didLoginSuccessed()
{
    // The stored session is reloaded first, so the session key and user id are current when the
    // delegate is told. Without a valid stored session, nothing is reported.
    if (isSignning() && m_delegate) {
        m_delegate->authLoginSuccessed();
    }
}

void WBGameCenterManager::loginOut() { }

void WBGameCenterManager::didNotLogin(const std::string& /*message*/)
{
    // The stored session is deleted before the delegate hears of the failure.
    signOut();
    if (m_delegate) {
        m_delegate->authLoginFailed();
    }
}

void WBGameCenterManager::requestFinished(const WBRequest& request)
{
    // With no delegate set, the reply is dropped.
    if (m_delegate) {
        m_delegate->requestFinished(request);
    }
}

void WBGameCenterManager::requestFailed(const WBRequest& request)
{
    if (m_delegate) {
        m_delegate->requestFailed(request);
    }
}
