// Keeps the analytics library's records in scrambled log files in the
// library's folder and hands finished files to its upload thread.
//
// Three kinds of log, each with its current file, its document of records
// and its size limit: user log (kind 0, "Log..."), session log (kind 1,
// "AGD_Log..."), mass log (kind 2, "Mass_Log..."). A file is named by its
// prefix, its creation time in seconds and ".apl"; it holds the indented JSON
// text of one object whose members are the records: the member name is
// "<time>_<sequence>", unique in the file, and the value is the record's
// text in Base64 with adjacent characters swapped.
//
// Records are added and files written on the main thread; a kind's file is
// rewritten whole at most once every kWriteGapSeconds. A file that grows past
// its limit, or is older than its forced-upload age at the next start, joins
// the upload list. The upload thread sends the listed files inside the upload
// window, deletes each one the server took and keeps the others for the next
// pass. The thread waits on a condition between passes and ends, with any
// request under way aborted, when the manager is stopped or destroyed.
#pragma once

#include "analytics/CDictionaryDataGather.h"
#include "analytics/CFileManager.h"
#include "analytics/CLogUploader.h"
#include "analytics/CorvaneIdentity.h"

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CLocalSettingManager;

class CLogManager {
public:
    enum Kind { kUserLog = 0, kSessionLog = 1, kMassLog = 2 };
    static constexpr int kKindCount = 3;
    static constexpr std::time_t kWriteGapSeconds = 2;

    CLogManager();
    // Flush, then Stop.
    ~CLogManager();
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    // Links the uploader to the core and the manager to the settings (which
    // must outlive it), sets the folder (null: CFileManager::kDefaultFolder),
    // opens the log files and starts an upload. False when a current file
    // could not be created.
    bool Init(const CorvaneIdentitySource* core, CLocalSettingManager* settings, const char* folder);

    // Kinds 0 and 2 only while the settings enable the user log; kind 1
    // always. A null or empty text or an unknown kind is refused. 1 when the
    // record was kept, 0 when refused or its file could not be started.
    int AddLog(const char* text, int kind);
    int AddUserLog(const char* text);
    // Writes every kind's records that are not yet in its file.
    void Flush();
    // Wakes the upload thread when the upload list is not empty, the window
    // is open and no pass is under way. True when a pass was asked for.
    bool StartUpload();
    // The device facts to the statistics server, on the calling thread.
    bool SendFirstNotice();
    // Aborts a request under way and ends the upload thread; the upload list
    // stays for the next start. Idempotent.
    void Stop();

    // Whether the settings' upload window is open at the given time.
    bool IsUploadWindowOpen(std::time_t now) const;
    bool IsBusy() const { return m_busy; }
    // Blocks until no pass is under way (for orderly shutdown and tests).
    void WaitForUpload();

    const std::string& CurrentFile(int kind) const;
    std::vector<std::string> UploadList() const;
    const CFileManager& FileManager() const { return m_fileManager; }

private:
    bool OpenLogFiles();
    bool ScanKind(int kind, const std::vector<std::string>& names);
    bool IsFileReady(int kind, const std::string& name) const;
    bool StartNewFile(int kind);
    bool LoadCurrentFile(int kind);
    int WriteRecord(const char* text, int kind);
    void AddRecord(const char* text, int kind);
    // Writes the kind's document to its current file; false when it could not.
    bool WriteDocument(int kind);
    int SizeLimit(int kind) const;
    void uploadLoop();
    void uploadPass();

    CLocalSettingManager* m_settings = nullptr;
    std::string m_currentFile[kKindCount];
    long m_writtenSize[kKindCount] = {};
    std::time_t m_lastWrite[kKindCount] = {};
    CDictionaryDataGather m_documents[kKindCount];
    unsigned long m_sequence = 0;
    CFileManager m_fileManager;
    CLogUploader m_uploader;

    mutable std::mutex m_lock; // the upload list and the thread's wake-up
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<std::string> m_uploadList;
    std::atomic<bool> m_busy { false };
    bool m_passAsked = false;
    std::atomic<bool> m_stopping { false };
    std::thread m_uploadThread;
};
