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
    // fields keep their values. False, with one line on the log, when the
    // text is no JSON object.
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
    // Waits for a refresh under way to end by itself.
    void WaitForRefresh();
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
    bool GetFirstTimeNotice() const { return value(kFirstTimeNotice) != 0; }
    void SetFirstTimeNotice(bool pending) { m_values[kFirstTimeNotice] = pending ? 1 : 0; }
    int GetLogFileSize() const { return value(kLogFileSize); }
    std::time_t GetUploadStartTime() const { return value(kUploadStartTime); }
    std::time_t GetUploadEndTime() const { return value(kUploadEndTime); }
    std::time_t GetLastUpdate() const { return value(kLastUpdate); }
    int GetUpdateGap() const { return value(kUpdateGap); }
    int GetForceUp() const { return value(kForceUp); }
    bool GetUpload3G() const { return value(kUpload3G) != 0; }
    bool GetEnableLogUploading() const { return value(kEnableLogUploading) != 0; }
    bool GetEnableUserLog() const { return value(kEnableUserLog) != 0; }
    int GetAGDLogFileSize() const { return value(kAGDLogFileSize); }
    int GetAGDForceUp() const { return value(kAGDForceUp); }
    std::time_t GetLastUpload() const { return value(kLastUpload); }
    int GetUploadCount() const { return value(kUploadCount); }

private:
    // The fields in the order of the settings document's table.
    enum Field {
        kFirstTimeNotice,
        kLogFileSize,
        kUploadStartTime,
        kUploadEndTime,
        kLastUpdate,
        kUpdateGap,
        kForceUp,
        kUpload3G,
        kEnableLogUploading,
        kEnableUserLog,
        kAGDLogFileSize,
        kAGDForceUp,
        kLastUpload,
        kUploadCount,
        kFieldCount
    };

    int value(Field field) const { return m_values[field]; }
    // Apply, naming the text's source in the one line a bad text gets.
    bool apply(const char* json, const std::string& source);
    void setDefaults();
    void refreshThread();

    std::string m_filePath;
    std::atomic<int> m_values[kFieldCount];
    const CorvaneIdentitySource* m_core = nullptr;

    // Held by appliers, the quota and the writer, never across a request.
    mutable std::mutex m_fieldsLock;
    std::thread m_refreshThread;
    std::atomic<bool> m_refreshing { false };
    std::atomic<bool> m_stopping { false };
};
