// The game's side of the Weibo game centre: it signs the player in and
// posts a status with a picture, and shows "Share To Sina Sucessfull" when
// an upload has gone through. Calls that post anything go out only once a
// login of this run has completed; before that they are dropped.
#pragma once

#include <string>

#include "engine2d/platform/ImageCodec.h"
#include "online/weibo/WBGameCenterManager.h"

class ShareToSina : public WBGameCenterDelegate {
public:
    // The sharing kit's string table, which holds the alert's texts.
    static constexpr const char* kStringTable = "SharingLocalizable.plist";
    // The platform user whose information the front asks for at start.
    static constexpr const char* kDefaultUserId = "1793452731";

    // Made on first use: it reads the settings, makes the login engine and
    // asks for the fixed user's information.
    static ShareToSina* sharedToSina();
    // Lets the front and the game centre go (the calls in flight with them).
    static void purgeSharedToSina();

    // Shows the login view unless the player is logged in.
    void showStartAuthorize();
    bool logIn() { return true; }
    bool logOut();
    bool isLoggedIn() const { return m_bLogIn; }

    void userInfo(const std::string& uid);
    void userFriends(int page, int count, int trim);
    void userFriendIds(int page, int count);
    void userAppFriends(int trim);
    void userAppFriendIDS();
    void userAreFriend(const std::string& uid1, const std::string& uid2);
    void showAchievementAPI();
    void leaderboardsGetFriends(const std::string& rankId);
    void leaderboardsGetTotal(const std::string& rankId);
    // Logged in only.
    void postAchievement(const std::string& achievementId);
    void postUserScore(int rankId, int value);
    void leaderboardsIncrement(const std::string& rankId, const std::string& value);
    // The status with a bundle picture, or with a picture; each goes as a
    // JPEG of the best quality (a missing picture leaves the status alone).
    void uploadStatuses(const std::string& status, const std::string& bundleImage, const std::string& secret);
    void uploadStatusesWithImage(
        const std::string& status, const engine2d::ImageCodec::Picture* image, const std::string& secret);

    void authLoginSuccessed() override;
    void authLoginFailed() override;
    void requestFinished(const WBRequest& request) override;
    void requestFailed(const WBRequest& request) override;

    // A text of the sharing kit's table, or the key itself.
    static std::string localized(const std::string& key);

private:
    ShareToSina() = default;
    void initDefault();

    WBGameCenterManager* m_delegate = nullptr;
    bool m_bLogIn = false;
};
