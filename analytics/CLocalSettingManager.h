// The switches and limits that steer the analytics library's logging and
// uploading. They start from built-in defaults, are overlaid from the
// enciphered settings file "Corvane.crs" in the library's folder and are
// refreshed from the statistics server, at most once per UpdateGap, on a
// thread of their own that then writes the file again.
//
// The file is the indented text of a JSON object holding the fourteen keys
// below as integers (booleans 0 or 1), zero-padded to a multiple of 8 bytes
// and XXTEA-enciphered under the built-in key, stored as raw bytes.
//
// Every field is read and written whole (atomics), so the main thread and the
// library's threads read them without a lock. Appliers and the cellular
// quota, which change several fields together, take one short lock instead
// of waiting on a busy flag, so no caller ever sleeps.
#pragma once

#include "analytics/CorvaneIdentity.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

class CLocalSettingManager {
public:
    static constexpr const char* kFileName = "Corvane.crs";
    // Cellular uploads may send this many bytes in one window.
    static constexpr int kCellularQuotaBytes = 512000;
    // A window is this long (one day and one second).
    static constexpr std::time_t kCellularWindowSeconds = 86401;

    CLocalSettingManager();
    // Stops the refresh thread first.
    ~CLocalSettingManager();
    CLocalSettingManager(const CLocalSettingManager&) = delete;
    CLocalSettingManager& operator=(const CLocalSettingManager&) = delete;

    // The file is "Corvane.crs" in the folder (null: the library's folder,
    // see CFileManager); all fields to their defaults, then the file read.
    // The core may be null (no refresh is then sent). Always true.
    bool Init(const char* folderPath, const CorvaneIdentitySource* core);

    // A missing or empty file changes nothing; a file whose length is not a
    // multiple of 4, or that does not decipher to a JSON object, is reported
    // in one line and changes nothing either. True when values were applied.
    bool ReadFile(const char* path);
    // Sets every field whose key the JSON object holds as a number; other
    // fields keep their values. False when the text is no JSON object.
    bool Apply(const char* json);
    // Replaces the file atomically; true when it was written whole.
    bool WriteFile(const char* path) const;
    bool Save() const;
    // The settings document: the fourteen keys as integers.
    std::string Document() const;

    // Starts the refresh on its own thread (once; a refresh still running is
    // left to finish). False when the thread could not start.
    bool StartRefresh();
    // Ends a refresh under way: its request is aborted and the thread joined.
    void StopRefresh();
    // The refresh itself, on the calling thread: when UpdateGap has passed
    // since LastUpdate and the network is up, asks the statistics server's
    // "index.php?m=Initialize&a=set", applies the reply's document, sets
    // LastUpdate and saves. True when new settings were applied and saved.
    bool Refresh();

    // False when cellular uploads are off or the current window's quota is
    // used up; a window older than kCellularWindowSeconds is restarted.
    bool IsCellularUploadAllowed();
    void AddUploadBytes(int bytes);

    const std::string& FilePath() const { return m_filePath; }
    bool GetFirstTimeNotice() const { return m_firstTimeNotice; }
    void SetFirstTimeNotice(bool pending) { m_firstTimeNotice = pending; }
    int GetLogFileSize() const { return m_logFileSize; }
    std::time_t GetUploadStartTime() const { return m_uploadStartTime; }
    std::time_t GetUploadEndTime() const { return m_uploadEndTime; }
    std::time_t GetLastUpdate() const { return m_lastUpdate; }
    int GetUpdateGap() const { return m_updateGap; }
    int GetForceUp() const { return m_forceUp; }
    bool GetUpload3G() const { return m_upload3G; }
    bool GetEnableLogUploading() const { return m_enableLogUploading; }
    bool GetEnableUserLog() const { return m_enableUserLog; }
    int GetAGDLogFileSize() const { return m_agdLogFileSize; }
    int GetAGDForceUp() const { return m_agdForceUp; }
    std::time_t GetLastUpload() const { return m_lastUpload; }
    int GetUploadCount() const { return m_uploadCount; }

private:
    void setDefaults();
    void refreshThread();

    std::atomic<bool> m_firstTimeNotice { false };
    std::string m_filePath;
    std::atomic<int> m_logFileSize { 30720 };
    std::atomic<std::time_t> m_uploadStartTime { 0 };
    std::atomic<std::time_t> m_uploadEndTime { 0 };
    std::atomic<std::time_t> m_lastUpdate { 0 };
    std::atomic<int> m_updateGap { 14400 };
    std::atomic<int> m_forceUp { 10800 };
    std::atomic<bool> m_upload3G { true };
    std::atomic<bool> m_enableLogUploading { true };
    std::atomic<bool> m_enableUserLog { true };
    std::atomic<int> m_agdLogFileSize { 30720 };
    std::atomic<int> m_agdForceUp { 3600 };
    std::atomic<std::time_t> m_lastUpload { 0 };
    std::atomic<int> m_uploadCount { 0 };
    const CorvaneIdentitySource* m_core = nullptr;

    // Held by appliers, the quota and the writer, never across a request.
    mutable std::mutex m_fieldsLock;
    std::thread m_refreshThread;
    std::atomic<bool> m_stopping { false };
};
