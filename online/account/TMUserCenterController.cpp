#include "online/account/TMUserCenterController.h"

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Keychain.h"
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

// A log-in's success that names another account than the one asked for:
// it answers another log-in in flight (the automatic one without an
// account), not this one.
bool namesAnotherAccount(const Json::Value& data, const std::string& userName)
{
    if (!data.isObject() || !data["user_name"].isString()) {
        return false;
    }
    return data["user_name"].asString() != userName;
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
    m_downloadingData = false;
    m_downloadUserName.clear();
    m_saveDataAfterLogin = false;
    m_dataToSaveAfterLogin.clear();
    m_currentRegisterView = nullptr;
}

void TMUserCenterController::initTMUserCenter()
{
    m_isPad = engine2d::isPad();
    const TMAccountKeyPair keys = accountKeyPair(m_isPad);
    TessimoUc::initWithAppKey(keys.appKey, keys.secretKey);
    TessimoUc::setDelegate(this);
}

void TMUserCenterController::loginAndSaveUserData()
{
    if (m_loginSucess) {
        saveUserData();
        return;
    }
    // The data of now: by the time the log-in is answered the player may be
    // gone (the global purge), and a save must never carry an empty one.
    m_saveDataAfterLogin = true;
    m_dataToSaveAfterLogin = TMUserDataController::sharedController()->getUserData();
    loginWithoutAccount();
}

void TMUserCenterController::loginWithoutAccount() { loginWithUserName("", ""); }

void TMUserCenterController::loginWithUserName(const std::string& userName, const std::string& password)
{
    TMUserInfo user;
    user.userName = userName;
    user.password = password;
    TessimoUc::loginWithTMUserInfo(&user);
}

void TMUserCenterController::login()
{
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
    m_downloadingData = true;
    m_downloadUserName = userName;
    loginWithUserName(userName, password);
}

void TMUserCenterController::getPreVersionData() { TessimoUc::getData(kUserDataKey, kRecoverVersion); }

void TMUserCenterController::saveUserData()
{
    if (m_loginSucess) {
        saveData(TMUserDataController::sharedController()->getUserData());
    }
}

void TMUserCenterController::saveData(const std::string& data)
{
    if (!data.empty()) {
        TessimoUc::saveData(kUserDataKey, kSaveVersion, data);
    }
}

void TMUserCenterController::recoverUserData() { TMUserDataController::sharedController()->recoverByUdid(); }

void TMUserCenterController::doRegister(const std::string& email, const std::string& password)
{
    TMUserInfo user;
    user.userName = email;
    user.password = password;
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
    switch (result.requestCode) {
    case TMManager::kServerTime:
        loginAndSaveUserData();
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
    m_loginSucess = true;
    // A recovery downloads only with its own account's log-in: a wrong
    // password must not recover what another log-in's account holds.
    if (m_downloadingData && !namesAnotherAccount(result.data, m_downloadUserName)) {
        m_downloadingData = false;
        getPreVersionData();
    }
    if (m_saveDataAfterLogin) {
        m_saveDataAfterLogin = false;
        saveData(std::exchange(m_dataToSaveAfterLogin, std::string()));
    }
}

void TMUserCenterController::loginFailed(const TMUCReslut& result)
{
    if (m_downloadingData) {
        m_downloadingData = false;
        TMUserDataController::sharedController()->showFailMessageWithType(isErrorAmong(result.data, kLoginAccountErrors)
                ? TMUserDataController::kAccountError
                : TMUserDataController::kUnknownError);
    }
    m_saveDataAfterLogin = false;
    m_dataToSaveAfterLogin.clear();
}

void TMUserCenterController::getDataSucess(const TMUCReslut& result)
{
    TMUserDataController::sharedController()->parseUserData(result.data);
}

void TMUserCenterController::getDataFailed(const TMUCReslut& result)
{
    TMUserDataController::sharedController()->showFailMessageWithType(isErrorAmong(result.data, kDownloadAccountErrors)
            ? TMUserDataController::kAccountError
            : TMUserDataController::kUnknownError);
}
