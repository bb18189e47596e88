/*
 * Builds and tears down the analytics core. Init records the texts and device facts, creates the
 * five components and points the settings and log manager at the file manager's folder. It then
 * either starts uploading or drops everything again. Release stops the log manager and the
 * settings refresh, then joins the first-notice thread, then resets the components. The notice
 * thread uses the log manager and the settings, so it must end before they go away. The device
 * token sits behind a mutex because the library's threads read it.
 */
#include "analytics/CCorvaneSDK.h"

#include "analytics/CFileManager.h"
#include "analytics/CGameDataManager.h"
#include "analytics/CLocalSettingManager.h"
#include "analytics/CLogManager.h"
#include "analytics/CUserAnalytic.h"
#include "engine2d/platform/Report.h"

#include <system_error>

CCorvaneSDK::CCorvaneSDK()
    : m_sdkVersion("1.0.1")
{
}

CCorvaneSDK::~CCorvaneSDK() { Release(); }

bool CCorvaneSDK::Init(
    const char* appId, const char* appVersion, const char* deviceToken, const char* logPath)
{
    // Releasing first means a second Init starts with no components and no notice thread still
    // running.
    Release();
    m_appId = appId ? appId : "";
    m_appVersion = appVersion ? appVersion : "";
    SetDeviceToken(deviceToken ? deviceToken : "");
    m_logPath = logPath ? logPath : "";
    m_deviceInfo.Gather();

    m_settings = std::make_unique<CLocalSettingManager>();
    m_logManager = std::make_unique<CLogManager>();
    m_userAnalytic = std::make_unique<CUserAnalytic>();
    m_gameDataManager = std::make_unique<CGameDataManager>();
    m_fileManager = std::make_unique<CFileManager>();
    m_fileManager->SetFolder(m_logPath.c_str());

    // The && chain stops at the first step that fails, so settings that cannot load skip the log
    // manager's Init; any failure leads to a full Release.
    bool ready = m_settings->Init(m_fileManager->FolderPath().c_str(), this)
        && m_logManager->Init(this, m_settings.get(), m_fileManager->Folder().c_str())
        && m_userAnalytic->SetLogManager(m_logManager.get()) && m_gameDataManager->IsValid();
    if (!ready) {
        engine2d::report("analytics: the log files in %s cannot be kept; nothing is recorded this run",
            m_fileManager->FolderPath().c_str());
        Release();
        return false;
    }
    // True while a first notice is still owed, whether from this run or an earlier one, since
    // runFirstNotice stores the opposite of whether it sent.
    if (m_settings->GetFirstTimeNotice()) {
        SendFirstNotice();
    }
    m_logManager->StartUpload();
    m_initialized = true;
    return true;
}

void CCorvaneSDK::Release()
{
    // Abort the requests under way first, so that no thread is waited on
    // longer than it takes to notice.
    if (m_logManager) {
        m_logManager->Stop();
    }
    if (m_settings) {
        m_settings->StopRefresh();
    }
    // Joining after Stop lets a notice that is in the middle of a request end quickly. The thread
    // dereferences m_logManager and m_settings, so it must end before the resets below.
    WaitForFirstNotice();
    // The user analytic was given the log manager's pointer, so it is dropped before the log
    // manager.
    m_userAnalytic.reset();
    m_logManager.reset();
    m_settings.reset();
    m_gameDataManager.reset();
    m_fileManager.reset();
    m_initialized = false;
}

void CCorvaneSDK::Flush()
{
    if (m_logManager) {
        m_logManager->Flush();
    }
}

void CCorvaneSDK::SetNetworkType(const char* type)
{
    std::string text = type ? type : "NONE";
    m_deviceInfo.SetNetworkType(text);
    // A null type counts as "NONE", and only a type other than "NONE" starts an upload.
    if (text != "NONE" && m_logManager) {
        m_logManager->StartUpload();
    }
}

void CCorvaneSDK::SendFirstNotice()
{
    // m_noticeRunning stops a second thread while one is running. A finished thread is still
    // joinable, so it is joined next, because assigning over a joinable std::thread would
    // terminate the process.
    if (!m_logManager || m_noticeRunning) {
        return;
    }
    WaitForFirstNotice();
    m_noticeRunning = true;
    try {
        m_firstNotice = std::thread(&CCorvaneSDK::runFirstNotice, this);
    } catch (const std::system_error& error) {
        // Clearing the flag lets a later call try again.
        m_noticeRunning = false;
        engine2d::report("analytics: the first notice cannot start a thread (%s)", error.what());
    }
}

void CCorvaneSDK::WaitForFirstNotice()
{
    if (m_firstNotice.joinable()) {
        m_firstNotice.join();
    }
}

void CCorvaneSDK::runFirstNotice()
{
    // A notice that could not go (no network, no answer) is owed and the
    // settings file says so at once, so that the next start sends it even
    // when nothing else writes the settings before the process ends.
    bool sent = m_deviceInfo.GetNetworkType() != "NONE" && m_logManager->SendFirstNotice();
    // If the notice was sent, the settings mark it as not owed and are saved. If it was not sent
    // and was already owed, nothing is written. If it was not sent and not yet owed, it is marked
    // owed and saved.
    if (sent || !m_settings->GetFirstTimeNotice()) {
        m_settings->SetFirstTimeNotice(!sent);
        m_settings->Save();
    }
    m_noticeRunning = false;
}

CorvaneIdentity CCorvaneSDK::Identity() const
{
    CorvaneIdentity identity;
    identity.udid = m_deviceInfo.udid;
    identity.mac = m_deviceInfo.mac;
    identity.appId = m_appId;
    identity.appVersion = m_appVersion;
    identity.sdkVersion = m_sdkVersion;
    identity.area = m_deviceInfo.area;
    identity.language = m_deviceInfo.language;
    identity.networkType = m_deviceInfo.GetNetworkType();
    identity.deviceToken = DeviceToken();
    identity.osVersion = m_deviceInfo.osVersion;
    identity.deviceType = m_deviceInfo.deviceType;
    identity.jailbreak = m_deviceInfo.deviceState;
    return identity;
}

std::string CCorvaneSDK::DeviceToken() const
{
    // Returns a copy, so the text cannot change under the caller once the lock is released.
    std::lock_guard<std::mutex> hold(m_tokenLock);
    return m_deviceToken;
}

void CCorvaneSDK::SetDeviceToken(const std::string& token)
{
    std::lock_guard<std::mutex> hold(m_tokenLock);
    m_deviceToken = token;
}

std::string CCorvaneSDK::FolderPath() const
{
    return m_fileManager ? m_fileManager->FolderPath() : std::string();
}
