/*
 * Drives the account library for the game. The first log-in-and-save waits until both the
 * server-time and switch-configuration replies have arrived. Each library result is routed by its
 * request code, and request ids tell apart this controller's own log-ins, the save's log-in and a
 * recovery's side log-in. A recovery logs in aside, downloads with that session and adopts it if
 * the data parses. While a recovery runs, device log-ins are refused and a wanted save waits in
 * m_saveAfterRecovery until the recovery ends either way. reset clears all of this flow state.
 */
#include "online/account/TMUserCenterController.h"

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Keychain.h"
#include "engine2d/platform/Report.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/settings/SettingsAPI.h"
#include "online/account/TMUserDataController.h"
#include "sdk/account/TMAccountKeys.h"
#include "sdk/account/TessimoUc.h"

#include <algorithm>
#include <utility>

namespace {

// The server's answers to a log-in or a download that mean the account, not
// the network or the data, is at fault.
constexpr int kLoginAccountErrors[] = { 10004, 10007, 10008, 10035 };
constexpr int kDownloadAccountErrors[] = { 10004, 10007, 10008 };

// error_no may be a string or an integer, compared as decimal text, so 10007 and "10007" both
// match. Any other type, or a non-object reply, leaves the text empty, which matches no entry.
template <size_t N> bool isErrorAmong(const Json::Value& data, const int (&errors)[N])
{
    if (!data.isObject()) {
        return false;
    }
    const Json::Value& number = data["error_no"];
    std::string text;
    if (number.isString()) {
        text = number.asString();
    } else if (number.isIntegral()) {
        text = std::to_string(number.asLargestInt());
    }
    return std::any_of(std::begin(errors), std::end(errors), [&text](int error) { return text == std::to_string(error); });
}

TMUserInfo userOf(const std::string& userName, const std::string& password)
{
    TMUserInfo user;
    user.userName = userName;
    user.password = password;
    return user;
}

void logEvent(const char* name)
{
    AnalyticsPort::shared().logEvent(name, playerBandParameters(*PlayerActorBase::sharedPlayerActor()));
}

} // namespace

TMUserCenterController& TMUserCenterController::sharedController()
{
    static TMUserCenterController controller;
    return controller;
}

void TMUserCenterController::reset()
{
    m_loginSucess = false;
    m_serverTimeKnown = false;
    m_switchConfigKnown = false;
    m_ownLogins.clear();
    m_saveLogin = 0;
    m_dataToSaveAfterLogin.clear();
    m_downloadLogin = 0;
    m_download = 0;
    m_downloadSession.reset();
    m_saveAfterRecovery = false;
    m_currentRegisterView = nullptr;
}

void TMUserCenterController::initTMUserCenter()
{
    m_isPad = engine2d::isPad();
    const TMAccountKeyPair keys = accountKeyPair(m_isPad);
    TessimoUc::initWithAppKey(keys.appKey, keys.secretKey);
    TessimoUc::setDelegate(this);
}

// The flag is passed by reference so one routine serves both replies. A repeated reply of the same
// kind returns early and cannot start a second log-in.
void TMUserCenterController::startRequestKnown(bool& known)
{
    if (known) {
        return;
    }
    known = true;
    // The log-in needs the switch configuration, which turns the account
    // functions on, and the server's clock for its token; the two replies
    // arrive in either order.
    if (m_serverTimeKnown && m_switchConfigKnown) {
        loginAndSaveUserData();
    }
}

void TMUserCenterController::loginAndSaveUserData()
{
    // Already logged in, the save goes out at once with the current data.
    if (m_loginSucess) {
        saveUserData();
        return;
    }
    if (downloadingData()) {
        // A log-in of the device's own, asked for later, would outrank the
        // recovery's and keep the recovered data saving into the device's
        // account: the save waits for the recovery's end.
        m_saveAfterRecovery = true;
        return;
    }
    // The data of now: by the time the log-in is answered the player may be
    // gone (the global purge), and a save must never carry an empty one.
    m_dataToSaveAfterLogin = TMUserDataController::sharedController()->getUserData();
    // A request id of 0 means the library sent nothing, so the captured data is dropped rather
    // than left waiting.
    m_saveLogin = loginWithoutAccount();
    if (!m_saveLogin) {
        m_dataToSaveAfterLogin.clear();
    }
}

int TMUserCenterController::loginWithoutAccount() { return loginWithUserName("", ""); }

int TMUserCenterController::loginWithUserName(const std::string& userName, const std::string& password)
{
    if (downloadingData()) {
        engine2d::report("account: a log-in asked for during a recovery is dropped; the recovered account goes first");
        return 0;
    }
    const TMUserInfo user = userOf(userName, password);
    // A nonzero id is recorded as this controller's own; loginSucess ignores any id not in
    // m_ownLogins.
    const int request = TessimoUc::loginWithTMUserInfo(&user);
    if (request) {
        m_ownLogins.insert(request);
    }
    return request;
}

void TMUserCenterController::login()
{
    // A log-in is sent only after registration has completed, and only when both the stored name
    // and the keychain password are non-empty.
    if (!getBoolSetting(kRegisterCompletedKey, false)) {
        return;
    }
    const std::string userName = readStringSetting(kUserNameKey);
    const std::string password = engine2d::Keychain::get(kPasswordKey).value_or("");
    if (!userName.empty() && !password.empty()) {
        loginWithUserName(userName, password);
    }
}

void TMUserCenterController::downloadDataWithUserName(const std::string& userName, const std::string& password)
{
    // A recovery asked for again replaces the one in flight, whose outcomes
    // then answer nothing.
    m_download = 0;
    m_downloadSession.reset();
    const TMUserInfo user = userOf(userName, password);
    // The aside log-in never enters m_ownLogins; its id is matched first in loginSucess and
    // loginFailed.
    m_downloadLogin = TessimoUc::loginAsideWithTMUserInfo(&user);
    if (!m_downloadLogin) {
        engine2d::report("account: the recovery's log-in cannot be sent (the account functions are off)");
        recoveryFailed(TMUserDataController::kUnknownError);
    }
}

void TMUserCenterController::getPreVersionData()
{
    // The download uses the recovery's session when one was kept, and null otherwise.
    m_download = TessimoUc::getData(
        kUserDataKey, kRecoverVersion, m_downloadSession ? &*m_downloadSession : nullptr);
    if (!m_download) {
        engine2d::report("account: the recovery's download cannot be sent (the cloud save is off)");
        recoveryFailed(TMUserDataController::kUnknownError);
    }
}

// Clearing every recovery id makes late replies fail the id checks. The failure is then shown and
// any save deferred during the recovery runs.
void TMUserCenterController::recoveryFailed(int failType)
{
    m_downloadLogin = 0;
    m_download = 0;
    m_downloadSession.reset();
    TMUserDataController::sharedController()->showFailMessageWithType(failType);
    saveAfterRecovery();
}

void TMUserCenterController::saveAfterRecovery()
{
    // std::exchange reads and clears the flag in one step, so each deferral triggers at most one
    // save.
    if (std::exchange(m_saveAfterRecovery, false)) {
        loginAndSaveUserData();
    }
}

void TMUserCenterController::saveUserData()
{
    if (m_loginSucess) {
        saveData(TMUserDataController::sharedController()->getUserData());
    }
}

void TMUserCenterController::saveData(const std::string& data, const TMSession* session)
{
    // Empty data is never sent.
    if (!data.empty()) {
        TessimoUc::saveData(kUserDataKey, kSaveVersion, data, session);
    }
}

void TMUserCenterController::recoverUserData() { TMUserDataController::sharedController()->recoverByUdid(); }

void TMUserCenterController::doRegister(const std::string& email, const std::string& password)
{
    const TMUserInfo user = userOf(email, password);
    TessimoUc::registerWithTMUserInfo(&user);
}

void TMUserCenterController::showRegisterView()
{
    if (getBoolSetting(kRegisterCompletedKey, false)) {
        showUserInfo();
        logEvent("显示用户信息");
    } else {
        startRegister();
        logEvent("用户注册页面");
    }
}

void TMUserCenterController::startRegister()
{
    if (m_panels) {
        m_currentRegisterView = m_panels->openRegisterView(m_isPad);
    }
}

void TMUserCenterController::showUserInfo()
{
    if (m_panels) {
        m_panels->openUserInfoView(m_isPad);
    }
}

void TMUserCenterController::didSuccessWithResult(const TMUCReslut& result)
{
    // Replies with request codes not listed here are ignored.
    switch (result.requestCode) {
    case TMManager::kServerTime:
        startRequestKnown(m_serverTimeKnown);
        break;
    case TMManager::kSwitchConfig:
        startRequestKnown(m_switchConfigKnown);
        break;
    case TMManager::kRegister:
        registerSucess(result);
        break;
    case TMManager::kLogin:
        loginSucess(result);
        break;
    case TMManager::kGetData:
        getDataSucess(result);
        break;
    default:
        break;
    }
}

void TMUserCenterController::didFailWithResult(const TMUCReslut& result)
{
    switch (result.requestCode) {
    case TMManager::kRegister:
        registerFailed(result);
        break;
    case TMManager::kLogin:
        loginFailed(result);
        break;
    case TMManager::kGetData:
        getDataFailed(result);
        break;
    default:
        break;
    }
}

void TMUserCenterController::registerSucess(const TMUCReslut& result)
{
    if (m_currentRegisterView) {
        m_currentRegisterView->didSuccessWithResult(result);
        logEvent("用户注册成功");
    }
    login();
}

void TMUserCenterController::registerFailed(const TMUCReslut& result)
{
    if (m_currentRegisterView) {
        m_currentRegisterView->didFailWithResult(result);
        logEvent("用户注册失败");
    }
}

void TMUserCenterController::loginSucess(const TMUCReslut& result)
{
    // This check comes before the m_ownLogins lookup, because the aside log-in's id is never
    // inserted there.
    if (m_downloadLogin && result.requestId == m_downloadLogin) {
        // The recovery's own log-in: its session serves the download only.
        m_downloadLogin = 0;
        m_downloadSession = result.session;
        getPreVersionData();
        return;
    }
    if (!m_ownLogins.erase(result.requestId)) {
        return; // the log-in of a recovery asked for again since
    }
    m_loginSucess = true;
    // Only the log-in sent for the save, and only when it carries a session, takes the captured
    // data. std::exchange empties the member as the data is handed over.
    if (m_saveLogin && result.requestId == m_saveLogin && result.session) {
        // The save goes to the account it was made for, whichever log-in
        // the engine holds by now.
        m_saveLogin = 0;
        saveData(std::exchange(m_dataToSaveAfterLogin, std::string()), &*result.session);
    }
}

void TMUserCenterController::loginFailed(const TMUCReslut& result)
{
    // A failed aside log-in ends the recovery, counted as an account error when error_no is in the
    // log-in list and as unknown otherwise.
    if (m_downloadLogin && result.requestId == m_downloadLogin) {
        recoveryFailed(isErrorAmong(result.data, kLoginAccountErrors) ? TMUserDataController::kAccountError
                                                                      : TMUserDataController::kUnknownError);
        return;
    }
    m_ownLogins.erase(result.requestId);
    // If the save's own log-in fails, the captured data is dropped, so the next attempt captures
    // fresh data.
    if (m_saveLogin && result.requestId == m_saveLogin) {
        m_saveLogin = 0;
        m_dataToSaveAfterLogin.clear();
    }
}

void TMUserCenterController::getDataSucess(const TMUCReslut& result)
{
    // A reply to a replaced or abandoned download no longer matches m_download and is ignored.
    if (!m_download || result.requestId != m_download) {
        return;
    }
    m_download = 0;
    // The session is taken out whatever the parse result, so a failed parse leaves none behind.
    const std::optional<TMSession> session = std::exchange(m_downloadSession, std::nullopt);
    if (TMUserDataController::sharedController()->parseUserData(result.data) && session) {
        // The device holds the recovered account's data now and saves there.
        TessimoUc::adoptSession(*session);
        m_loginSucess = true;
    }
    // The deferred save runs whether or not the downloaded data parsed.
    saveAfterRecovery();
}

void TMUserCenterController::getDataFailed(const TMUCReslut& result)
{
    if (!m_download || result.requestId != m_download) {
        return;
    }
    // This uses the download's list, which holds only the first three log-in errors; any other
    // answer counts as unknown.
    recoveryFailed(isErrorAmong(result.data, kDownloadAccountErrors) ? TMUserDataController::kAccountError
                                                                     : TMUserDataController::kUnknownError);
}
