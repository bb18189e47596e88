// The Weibo game platform's REST calls: user information, friends,
// achievements, leaderboards and the status upload with a picture. Each
// call is sent and forgotten; its reply, whatever its status, goes to the
// delegate set when it arrives (on the main thread), a failed transfer as
// requestFailed. Calls that change data carry "signature": the SHA-1 of the
// sorted text parameters joined by "&", followed by the application secret.
//
// The key, secret, session key and user id are read from the shared
// WBGameCenterManager at each call.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine2d/platform/HttpClient.h"

// A finished call: its address and what came back.
struct WBRequest {
    std::string url;
    engine2d::HttpResponse response;
};

class WBGameApiDelegate {
public:
    virtual ~WBGameApiDelegate() = default;
    virtual void requestFinished(const WBRequest& request) = 0;
    virtual void requestFailed(const WBRequest& request) = 0;
};

class WBGameApiManager {
public:
    // A call's parameters in the order they travel; a value that is not
    // text (the picture) has none and is never signed.
    using Params = std::vector<std::pair<std::string, std::optional<std::string>>>;

    static constexpr const char* kPlatformId = "3";
    static constexpr double kUploadTimeoutSeconds = 100.0;
    static constexpr const char* kUploadPath = "api/1/statuses/upload.json";

    static WBGameApiManager* sharedInstance();
    // Cancels the calls in flight (none of their replies arrives) and lets
    // the shared manager go.
    static void purgeSharedInstance();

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
    void leaderboardsGetTotal(const std::string& rankId);
    void leaderboardsIncrement(const std::string& rankId, const std::string& value);
    void uploadStatuses(const std::string& status, const std::string& jpeg, const std::string& secret);

    // The three signature forms, each closing on its last key ("timestamp",
    // "value", "uid"); the third escapes the values first.
    static std::string generateSig(const Params& params);
    static std::string generateSig1(const Params& params);
    static std::string generateSig2(const Params& params);
    // 40 lower-case hex digits: the SHA-1 of the text's bytes.
    static std::string digest(const std::string& text);
    // Milliseconds since 1970 with six decimals ("%f").
    static std::string timestamp();

    WBGameApiDelegate* delegate() const { return m_delegate; }
    void setDelegate(WBGameApiDelegate* delegate) { m_delegate = delegate; }

private:
    WBGameApiManager() = default;
    ~WBGameApiManager();

    // Form calls travel as a URL-encoded POST body, multipart when a value
    // is a file; query calls as a GET.
    void sendForm(const std::string& url, const Params& params, const std::string& picture = std::string(),
        double timeout = engine2d::HttpRequest::kDefaultTimeoutSeconds);
    void sendQuery(const std::string& base, const std::string& rankId);
    void send(engine2d::HttpRequest request);
    // The common signed parameters after the call's own ones.
    Params signedCall(Params params);

    WBGameApiDelegate* m_delegate = nullptr; // not retained
    std::vector<std::shared_ptr<engine2d::HttpTransfer>> m_transfers;
};
