/*
 * Fronts a Weibo game-center manager. The instance made by sharedToSina forwards sign-in, friend,
 * leaderboard, achievement and status requests to the manager and receives its login and request
 * callbacks. A login flag, set by initDefault, logOut and those callbacks, gates the calls that
 * post data. Status pictures are turned into JPEG bytes through a temporary file, and a successful
 * upload shows a localized alert.
 */
#include "online/weibo/ShareToSina.h"

#include <cstdio>

#include "analytics/ServerSettings.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"
#include "game/ports/ShellPort.h"

using namespace engine2d;

namespace {

// The instance sharedToSina makes on first use and purgeSharedToSina deletes.
ShareToSina* g_sharedFront = nullptr;

// The picture as the bytes of a JPEG of the best quality; empty when it
// cannot be made.
std::string jpegBytes(const ImageCodec::Picture& picture)
{
    // A zero or negative size means no picture, so nothing is encoded.
    if (picture.width <= 0 || picture.height <= 0) {
        return "";
    }
    // The encoder writes to this file, which is read back and then removed whether or not encoding
    // worked.
    const std::string path = AppFolders::caches() + "/WeiboUpload.jpg";
    std::vector<unsigned char> bytes;
    const bool made = ImageCodec::encodeJpeg(path, picture.width, picture.height, picture.rgba.data(), 100)
        && FileIO::readWholeFile(path, "rb", bytes);
    std::remove(path.c_str());
    if (!made) {
        report("weibo: the picture could not be made a JPEG; the status goes alone");
        return "";
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

ShareToSina* ShareToSina::sharedToSina()
{
    if (!g_sharedFront) {
        g_sharedFront = new ShareToSina();
        g_sharedFront->initDefault();
    }
    return g_sharedFront;
}

void ShareToSina::purgeSharedToSina()
{
    WBGameCenterManager::purgeSharedInstance();
    delete g_sharedFront;
    g_sharedFront = nullptr;
}

void ShareToSina::initDefault()
{
    // Registers as the manager's delegate, then asks for the user info of the id kept in app
    // settings under WeiboUserId, or of kDefaultUserId when none is kept.
    m_delegate = WBGameCenterManager::sharedInstance();
    m_delegate->startAuthorize();
    m_delegate->setDelegate(this);
    m_delegate->setIsLandscape(true);
    m_delegate->userInfo(AppSettings::text("WeiboUserId", kDefaultUserId));
    // The flag stays off until a login callback sets it.
    m_bLogIn = false;
}

void ShareToSina::showStartAuthorize()
{
    if (!m_bLogIn) {
        m_delegate->showStartAuthorize(false);
    }
}

bool ShareToSina::logOut()
{
    m_delegate->signOut();
    m_bLogIn = false;
    return true;
}

void ShareToSina::userInfo(const std::string& uid) { m_delegate->userInfo(uid); }

void ShareToSina::userFriends(int page, int count, int trim) { m_delegate->userFriends(page, count, trim); }

void ShareToSina::userFriendIds(int page, int count) { m_delegate->userFriendIds(page, count); }

void ShareToSina::userAppFriends(int trim) { m_delegate->userAppFriends(trim); }

void ShareToSina::userAppFriendIDS() { m_delegate->userAppFriendIDS(); }

void ShareToSina::userAreFriend(const std::string& uid1, const std::string& uid2)
{
    m_delegate->userAreFriend(uid1, uid2);
}

void ShareToSina::showAchievementAPI() { m_delegate->showAchievementAPI(); }

void ShareToSina::leaderboardsGetFriends(const std::string& rankId)
{
    m_delegate->leaderboardsGetFriends(rankId);
}

void ShareToSina::leaderboardsGetTotal(const std::string& rankId)
{
    m_delegate->leaderboardsGetTotal(rankId);
}

void ShareToSina::postAchievement(const std::string& achievementId)
{
    // Posting calls are dropped, not queued, while logged out.
    if (m_bLogIn) {
        m_delegate->postAchievement(achievementId);
    }
}

void ShareToSina::postUserScore(int rankId, int value)
{
    if (m_bLogIn) {
        m_delegate->postUserScore(rankId, value);
    }
}

void ShareToSina::leaderboardsIncrement(const std::string& rankId, const std::string& value)
{
    if (m_bLogIn) {
        m_delegate->leaderboardsIncrement(rankId, value);
    }
}

void ShareToSina::uploadStatuses(
    const std::string& status, const std::string& bundleImage, const std::string& secret)
{
    if (!m_bLogIn) {
        return;
    }
    ImageCodec::Picture picture;
    std::vector<unsigned char> bytes;
    const std::string path = CCFileUitlAddtion::bundleResource(bundleImage);
    // A missing, unreadable or undecodable picture only adds a log line. The status is still sent,
    // and jpegBytes decides from the picture's size whether an image goes with it.
    if (path.empty() || !FileIO::readWholeFile(path, "rb", bytes)
        || !ImageCodec::decode(bytes.data(), bytes.size(), picture)) {
        report("weibo: the picture %s cannot be read; the status goes alone", bundleImage.c_str());
    }
    m_delegate->uploadStatuses(status, jpegBytes(picture), secret);
}

void ShareToSina::uploadStatusesWithImage(
    const std::string& status, const ImageCodec::Picture* image, const std::string& secret)
{
    if (m_bLogIn) {
        m_delegate->uploadStatuses(status, image ? jpegBytes(*image) : std::string(), secret);
    }
}

void ShareToSina::authLoginSuccessed()
{
    // Only this, authLoginFailed and logOut change the flag after initDefault.
    m_bLogIn = true;
    report("新浪游戏中心：登陆成功");
}

void ShareToSina::authLoginFailed()
{
    m_bLogIn = false;
    report("新浪游戏中心：登陆失败");
}

std::string ShareToSina::localized(const std::string& key)
{
    // The string table is read on every call and released after the lookup. A missing table or key
    // gives back the key itself.
    CCDictionary* table = CCFileUtils::dictionaryWithContentsOfFile(kStringTable);
    auto* text = table ? dynamic_cast<CCString*>(table->objectForKey(key)) : nullptr;
    std::string found = text ? text->getCString() : key;
    if (table) {
        table->release();
    }
    return found;
}

void ShareToSina::requestFinished(const WBRequest& request)
{
    // A diagnostic, not a problem: it goes to the engine's log. The query
    // carries the session key, so even there the address goes without it.
    CCLog("the request.url is %s", request.url.substr(0, request.url.find('?')).c_str());
    // Only a reply that took the status counts as shared: a refusal is
    // silent, as a failure is.
    const int status = request.response.status;
    // Example: a 201 reply to the upload address shows the alert, while a 403 to it, or any reply
    // to another address, shows nothing.
    if (status >= 200 && status < 300
        && request.url == joinUrl(serverAddress(Server::WeiboGame), WBGameApiManager::kUploadPath)) {
        ShellPort::shared().showAlert("", localized("Share To Sina Sucessfull"), localized("Close"));
    }
}

void ShareToSina::requestFailed(const WBRequest& /*request*/) { }
