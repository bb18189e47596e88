#include "online/GameNoticeRequest.h"

#include <algorithm>
#include <cstdlib>

#include "analytics/CDictionaryDataGather.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/platform/Report.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameSceneBase.h"
#include "game/settings/SettingsAPI.h"
#include "engine2d/support/Utf8.h"

namespace {

// A version is a plain number of at most nine digits.
bool parseVersion(const char* text, int& version)
{
    const std::string digits = text ? text : "";
    if (digits.empty() || digits.size() > 9
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    version = std::atoi(digits.c_str());
    return true;
}

void blinkNoticeButton()
{
    // A scene that has gone is no longer the current one.
    if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
        scene->blinkNoticeButton();
    }
}

} // namespace

GameNoticeRequest& GameNoticeRequest::sharedGameNoticeRequest()
{
    // Never destroyed: a request still under way at exit must not outlive
    // the loaders' table, which static destruction may take first.
    static GameNoticeRequest* request = new GameNoticeRequest();
    return *request;
}

std::string GameNoticeRequest::noticeUrl()
{
    using engine2d::HttpClient;
    const std::string language = engine2d::Locale::preferredLanguages().front();
    return joinUrl(serverAddress(Server::Game), kPath)
        + "appVersion=" + HttpClient::percentEncode(ShellPort::shared().getBundleVersionString())
        + "&appLanguage=" + HttpClient::percentEncode(language)
        + "&messageVersion=" + std::to_string(getIntegerSetting("LOOK_VERSION", 0));
}

void GameNoticeRequest::requestNotice()
{
    m_request = std::make_unique<JSONLoaderCPP>();
    m_request->initWithURL(noticeUrl().c_str(), this);
    m_request->start();
}

void GameNoticeRequest::onLoaded(const char* json)
{
    storeNotice(json);
    blinkNoticeButton();
    // The loader allows its delegate to destroy it in the callback.
    m_request.reset();
}

void GameNoticeRequest::storeNotice(const char* json)
{
    CDictionaryDataGather reply;
    reply.ParseFromString(json);
    const char* status = reply.GetString("status");
    if (!status) {
        engine2d::report("notice: the reply has no status; the stored notice is kept");
        return;
    }
    if (std::string(status) != "ok") {
        return;
    }
    std::unique_ptr<CDictionaryDataGather> info = reply.GetDictionary("info");
    const char* versionText = info ? info->GetString("messageVersion") : nullptr;
    const char* message = info ? info->GetString("message") : nullptr;
    int version = 0;
    if (!versionText || !message) {
        engine2d::report("notice: the reply lacks its version or text; the stored notice is kept");
    } else if (!parseVersion(versionText, version)) {
        engine2d::report("notice: the reply's version is not a number; the stored notice is kept");
    } else if (std::string_view(message).size() > kMaxTextBytes || !Utf8::isValid(message)) {
        engine2d::report("notice: the reply's text is too long or not UTF-8; the stored notice is kept");
    } else if (Utf8::toUtf16(message).size() > 1) {
        setIntegerSetting("NOTICE_VERSION", version);
        setStringSetting("NOTICE_TEXT", message);
        synchronizeSettings();
    }
}

void GameNoticeRequest::onFailed(const char* /*error*/)
{
    // The loader has reported the failure; the stored notice stays.
    m_request.reset();
}
