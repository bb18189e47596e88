// The Weibo game centre: the application's platform settings, the login
// engine, the player's session, and every REST call passed on to
// WBGameApiManager.
//
// The settings come from the bundle's "WBPropertyList.plist"; the key and
// the secret can be set apart from the bundle ("WeiboAppKey",
// "WeiboAppSecret" settings), which then take the plist's place, so that no
// build needs to ship its secret readable in the bundle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "online/weibo/WBGameApiManager.h"
#include "online/weibo/WBGameEngine.h"

class WBGameCenterDelegate {
public:
    virtual ~WBGameCenterDelegate() = default;
    virtual void authLoginSuccessed() = 0;
    virtual void authLoginFailed() = 0;
    virtual void requestFinished(const WBRequest& request) = 0;
    virtual void requestFailed(const WBRequest& request) = 0;
};

class WBGameCenterManager : public WBEngineDelegate, public WBGameApiDelegate {
public:
    static constexpr const char* kSettingsFile = "WBPropertyList.plist";

    static WBGameCenterManager* sharedInstance();
    // Lets the shared manager, its engine and the API manager go.
    static void purgeSharedInstance();

    void getPlistInfo();
    // Reads the settings and makes a new engine; shows nothing.
    void startAuthorize();
    // Shows the login view.
    void showStartAuthorize(bool flag);
    // Loads the stored session; true when a key and an unexpired expiry are
    // stored.
    bool isSignning();
    void signOut();

    void userInfo(const std::string& uid);
    void userFriends(int page, int count, int trim);
    void userFriendIds(int page, int count);
    void userAppFriends(int trim);
    void userAppFriendIDS();
    void userAreFriend(const std::string& uid1, const std::string& uid2);
    void showAchievementAPI();
    void postAchievement(const std::string& achievementId);
    void postUserScore(int rankId, int value);
    void leaderboardsGetFriends(const std::string& rankId);
    void leaderboardsIncrement(const std::string& rankId, const std::string& value);
    void leaderboardsGetTotal(const std::string& rankId);
    void uploadStatuses(const std::string& status, const std::string& jpeg, const std::string& secret);

    void didLoginSuccessed() override;
    void loginOut() override;
    void didNotLogin(const std::string& message) override;
    void requestFinished(const WBRequest& request) override;
    void requestFailed(const WBRequest& request) override;

    WBGameCenterDelegate* delegate() const { return m_delegate; }
    void setDelegate(WBGameCenterDelegate* delegate) { m_delegate = delegate; }
    const std::string& appkey() const { return m_appkey; }
    const std::string& secret() const { return m_secret; }
    const std::string& gamename() const { return m_gamename; }
    const std::string& iconurl() const { return m_iconurl; }
    const std::vector<std::string>& achievementArray() const { return m_achievementArray; }
    const std::string& sessionKey() const { return m_sessionKey; }
    const std::string& expirationDate() const { return m_expirationDate; }
    const std::string& currentUserId() const { return m_currentUserId; }
    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool landscape) { m_isLandscape = landscape; }
    WBGameEngine* gameEngine() const { return m_gameEngine.get(); }

private:
    WBGameCenterManager() = default;
    ~WBGameCenterManager() override = default;
    // Passes the call on and makes this manager the API manager's delegate.
    template <typename Call> void forward(Call call);

    WBGameCenterDelegate* m_delegate = nullptr; // not retained
    std::string m_appkey;
    std::string m_secret;
    std::string m_gamename;
    std::string m_iconurl;
    std::vector<std::string> m_achievementArray;
    std::string m_sessionKey;
    std::string m_expirationDate;
    std::string m_currentUserId;
    bool m_isLandscape = false;
    std::unique_ptr<WBGameEngine> m_gameEngine;
};
