// Sends the analytics library's data to the statistics server, always
// synchronously on the calling thread (the upload thread or the first-notice
// thread): finished log files as form POSTs and the device facts as one GET.
//
// Every value goes into the bodies and URLs percent-encoded, the Base64 data
// of a log file included ("+", "/" and "=" would otherwise reach the server
// as other characters). A reply counts when its status is 200 and it is a
// JSON object whose "status", lower-cased, is "ok".
#pragma once

#include "analytics/CorvaneIdentity.h"

#include <atomic>
#include <ctime>
#include <string>

class CHttpRequest;
class CLocalSettingManager;

class CLogUploader {
public:
    static constexpr const char* kLogPath = "index.php?m=D&a=liberty";
    static constexpr const char* kSessionPath = "index.php?m=D&a=session";
    static constexpr const char* kGatherPath = "index.php?m=D&a=gather";
    // Shorter files hold no record; they are deleted unsent.
    static constexpr long kMinLogFileBytes = 6;

    // The core gives the identities and device facts of every request, the
    // settings the cellular quota; either may be null (nothing is then sent
    // over a cellular network, or at all without a core).
    void Link(const CorvaneIdentitySource* core, CLocalSettingManager* settings);
    // Requests under way end early once the flag is set (at exit).
    void SetAbortFlag(const std::atomic<bool>* abort) { m_abort = abort; }

    // A user log, a mass log, a session log: true when the server took the
    // file. The caller deletes it then. User and mass logs wait on "3G" while
    // the settings allow no cellular upload; nothing is sent on "NONE".
    bool UploadLog(const char* path);
    bool UploadMassLog(const char* path);
    bool UploadSessionLog(const char* path);
    // The first notice: the device facts as a GET; true when sent.
    bool SendDeviceFacts();

    // Local time as "YYYY-MM-DD%20hh:mm:ss" (the blank already encoded).
    static void FormatTime(std::time_t time, std::string& out);

private:
    enum class LogKind { User, Mass, Session };

    bool upload(const char* path, LogKind kind);
    // The body of a log upload of the kind, with the file's bytes as data.
    std::string logBody(const CorvaneIdentity& identity, LogKind kind, const std::string& data) const;
    bool Post(const std::string& url, const std::string& body) const;
    bool Get(const std::string& url) const;
    // Performs the request; true for a 200 reply whose status is "ok". A
    // failure other than an abort gets one line on the log.
    bool perform(CHttpRequest& request) const;

    const CorvaneIdentitySource* m_core = nullptr;
    CLocalSettingManager* m_settings = nullptr;
    const std::atomic<bool>* m_abort = nullptr;
};
