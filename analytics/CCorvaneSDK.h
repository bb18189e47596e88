// The analytics library's core: the application's identity, the device
// facts and the components that write, keep and upload the log files. The
// front (TMCorvane) makes one per set-up on the main thread; the library's
// threads (first notice, upload, settings refresh) read its texts.
#pragma once

#include "analytics/CDeviceInfo.h"
#include "analytics/CorvaneIdentity.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CFileManager;
class CGameDataManager;
class CLocalSettingManager;
class CLogManager;
class CUserAnalytic;

class CCorvaneSDK : public CorvaneIdentitySource {
public:
    CCorvaneSDK();
    virtual ~CCorvaneSDK();
    CCorvaneSDK(const CCorvaneSDK&) = delete;
    CCorvaneSDK& operator=(const CCorvaneSDK&) = delete;

    // Any text may be null (empty; the folder "CorvaneLog"). True when every
    // component is ready; else the core holds none.
    bool Init(const char* appId, const char* appVersion, const char* deviceToken, const char* logPath);
    // Ends the library's threads (a request under way is aborted), then
    // drops the components; the log manager writes its pending records as
    // it goes.
    void Release();
    bool IsInitialized() const { return m_initialized; }

    // Writes the log manager's pending records to their files.
    void Flush();
    // "WIFI", "3G" or "NONE"; any but "NONE" starts an upload.
    void SetNetworkType(const char* type);
    // Sends the device facts on a thread of its own, unless one is under way;
    // once sent, the settings file records that no notice is owed.
    void SendFirstNotice();
    // Blocks until a first notice under way has ended (tests).
    void WaitForFirstNotice();

    // A copy of the identity and device facts, for the library's threads.
    CorvaneIdentity Identity() const override;

    const std::string& AppId() const { return m_appId; }
    const std::string& AppVersion() const { return m_appVersion; }
    std::string DeviceToken() const;
    void SetDeviceToken(const std::string& token);
    const std::string& SdkVersion() const { return m_sdkVersion; }
    const std::string& LogPath() const { return m_logPath; }
    // The library's folder inside the Caches folder, ending in "/"; empty
    // before Init.
    std::string FolderPath() const;

    CDeviceInfo& DeviceInfo() { return m_deviceInfo; }
    const CDeviceInfo& DeviceInfo() const { return m_deviceInfo; }

    // Null until Init succeeded and after Release.
    CLogManager* LogManager() const { return m_logManager.get(); }
    CLocalSettingManager* Settings() const { return m_settings.get(); }
    CUserAnalytic* UserAnalytic() const { return m_userAnalytic.get(); }
    CGameDataManager* GameDataManager() const { return m_gameDataManager.get(); }
    CFileManager* FileManager() const { return m_fileManager.get(); }

private:
    void runFirstNotice();

    bool m_initialized = false;
    std::string m_logPath;
    std::string m_appId;
    std::string m_appVersion;
    // The token may change while the library's threads read it.
    mutable std::mutex m_tokenLock;
    std::string m_deviceToken;
    std::string m_sdkVersion;
    CDeviceInfo m_deviceInfo;
    std::unique_ptr<CLocalSettingManager> m_settings;
    std::unique_ptr<CLogManager> m_logManager;
    std::unique_ptr<CUserAnalytic> m_userAnalytic;
    std::unique_ptr<CGameDataManager> m_gameDataManager;
    std::unique_ptr<CFileManager> m_fileManager;
    std::thread m_firstNotice;
    std::atomic<bool> m_noticeRunning { false };
};
