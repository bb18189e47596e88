/*
 * Collects analytics records for three kinds of log, each kept as a dictionary document in memory
 * and written whole to a current file named by the kind's prefix and its creation second. Init
 * links the uploader and settings and calls OpenLogFiles, which queues earlier files that are old
 * or large enough and picks or starts each kind's current file. AddLog then adds records, writes
 * at most once per kWriteGapSeconds and queues a file that outgrows its limit. Queued paths wait
 * in m_uploadList for a single upload thread, woken by StartUpload, which sends them through
 * m_uploader and removes them once sent. m_lock guards the list and the busy and pass flags;
 * m_stopping both ends the thread and aborts the uploader's requests.
 */
#include "analytics/CLogManager.h"

#include "analytics/CLocalSettingManager.h"
#include "analytics/CipherRoutines.h"
#include "analytics/CorvaneClock.h"
#include "analytics/JsonParse.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Indexed by kind; uploadPass matches these prefixes in file names to choose the uploader's
// method.
constexpr const char* kPrefixes[CLogManager::kKindCount] = { "Log", "AGD_Log", "Mass_Log" };

bool validKind(int kind) { return kind >= 0 && kind < CLogManager::kKindCount; }

// The creation time a log file's name holds: the digits between the first
// "g" (the end of "Log") and the first "." of its base name; 0 without them.
std::time_t creationTime(const std::string& name)
{
    // The names "Log1234.log", "AGD_Log1234.log" and "Mass_Log55.log" give 1234, 1234 and 55; for
    // each prefix, the first lowercase g is the one in "Log".
    std::string base = std::filesystem::path(name).filename().string();
    std::size_t g = base.find('g');
    std::size_t dot = base.find('.');
    if (g == std::string::npos || dot == std::string::npos || dot < g) {
        return 0;
    }
    std::string digits = base.substr(g + 1, dot - g - 1);
    // More than 18 digits could overflow strtoll, so such a name gives 0, and a file with creation
    // time 0 is always old enough to be ready.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 18) {
        return 0;
    }
    return static_cast<std::time_t>(std::strtoll(digits.c_str(), nullptr, 10));
}

long fileSize(const std::string& path)
{
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    // -1 for a missing or unreadable file, so such a file never reaches a size limit and ScanKind
    // deletes it rather than queueing it.
    return error ? -1 : static_cast<long>(size);
}

// A log file's text holds one JSON object whose members are all texts.
bool isLogDocument(const std::string& text, const std::string& path)
{
    Json::Value parsed;
    if (!JsonParse::parse(text, JsonParse::Syntax::Strict, parsed, "analytics log file " + path)) {
        return false;
    }
    if (!parsed.isObject()) {
        engine2d::report("analytics log file %s refused: not a JSON object", path.c_str());
        return false;
    }
    // Records are Base64 text, so a member of any other type means the file is refused.
    for (const Json::Value& member : parsed) {
        if (!member.isString()) {
            engine2d::report("analytics log file %s refused: a record is no text", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

// Stop sets m_stopping, so the uploader's transfers end along with the upload thread.
CLogManager::CLogManager() { m_uploader.SetAbortFlag(&m_stopping); }

CLogManager::~CLogManager()
{
    // Records held back by the write gap reach their files before the upload thread is stopped.
    Flush();
    Stop();
}

bool CLogManager::Init(const CorvaneIdentitySource* core, CLocalSettingManager* settings, const char* folder)
{
    // IsFileReady and SizeLimit read m_settings without a check, so no scan may run without it.
    if (!settings) {
        engine2d::report("analytics log manager started without settings");
        return false;
    }
    m_uploader.Link(core, settings);
    m_settings = settings;
    m_fileManager.SetFolder(folder);
    bool opened = OpenLogFiles();
    // Starts sending whatever the scan queued; the result of opening is returned whether or not a
    // pass starts.
    StartUpload();
    return opened;
}

bool CLogManager::OpenLogFiles()
{
    if (m_fileManager.ListLogFiles() == 0) {
        bool created = true;
        for (int kind = 0; kind < kKindCount; ++kind) {
            // The call comes first so every kind gets a file even after one kind fails.
            created = StartNewFile(kind) && created;
        }
        return created;
    }
    // Each kind is scanned into its own variable so one failure does not skip the others.
    bool session = ScanKind(kSessionLog, m_fileManager.SessionLogFiles());
    bool user = ScanKind(kUserLog, m_fileManager.UserLogFiles());
    bool mass = ScanKind(kMassLog, m_fileManager.MassLogFiles());
    return user && session && mass;
}

bool CLogManager::ScanKind(int kind, const std::vector<std::string>& listed)
{
    std::vector<std::string> names = listed;
    // After sorting, the last name becomes the current file that writing continues in.
    std::sort(names.begin(), names.end());
    bool lastReady = true;
    for (const std::string& name : names) {
        // A ready file is queued when it holds bytes and deleted when it is empty; each name is
        // made current in turn, so the last one stays current.
        lastReady = IsFileReady(kind, name);
        if (lastReady) {
            std::string path = m_fileManager.FullPath(name);
            if (fileSize(path) > 0) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_uploadList.push_back(path);
            } else {
                std::remove(path.c_str());
            }
        }
        m_currentFile[kind] = name;
    }
    // A last file that was ready, or no files at all, gets a fresh file; otherwise writing
    // continues in the last one.
    if (lastReady) {
        return StartNewFile(kind);
    }
    return LoadCurrentFile(kind);
}

bool CLogManager::IsFileReady(int kind, const std::string& name) const
{
    std::time_t forceUp = kind == kUserLog ? m_settings->GetForceUp() : m_settings->GetAGDForceUp();
    // With ForceUp 10800, a file created at 1000 is ready at now 12000, since 11000 exceeds it;
    // otherwise only reaching the size limit makes it ready.
    if (CorvaneClock::now() - creationTime(name) > forceUp) {
        return true;
    }
    return fileSize(m_fileManager.FullPath(name)) >= SizeLimit(kind);
}

int CLogManager::SizeLimit(int kind) const
{
    return kind == kSessionLog ? m_settings->GetAGDLogFileSize() : m_settings->GetLogFileSize();
}

bool CLogManager::StartNewFile(int kind)
{
    // Two files started within one second would share a name, and the new
    // one would empty the old one waiting for upload; the later takes the
    // next free second instead.
    std::time_t stamp = CorvaneClock::now();
    std::string name;
    std::error_code error;
    do {
        // With "Log100.log" already present at now 100, the next try is "Log101.log"; an error
        // from exists ends the loop as a free name would.
        name = kPrefixes[kind] + std::to_string(static_cast<long long>(stamp++)) + "." + CFileManager::kLogExtension;
    } while (std::filesystem::exists(m_fileManager.FullPath(name), error));
    m_currentFile[kind] = name;
    // The new file starts empty, so its size and document are reset before it is created.
    m_writtenSize[kind] = 0;
    m_documents[kind].Clear();
    return m_fileManager.CreateFile(name);
}

bool CLogManager::LoadCurrentFile(int kind)
{
    std::string path = m_fileManager.FullPath(m_currentFile[kind]);
    std::vector<unsigned char> bytes;
    // An unreadable file is recreated empty, and the kind carries on with an empty document.
    if (!engine2d::FileIO::readWholeFile(path, "rb", bytes)) {
        return m_fileManager.CreateFile(m_currentFile[kind]);
    }
    std::string text(bytes.begin(), bytes.end());
    if (text.empty()) {
        return true;
    }
    // A file that is not a log document is moved aside, and the kind starts a new file.
    if (!isLogDocument(text, path)) {
        engine2d::FileIO::moveAside(path);
        return StartNewFile(kind);
    }
    m_documents[kind].ParseFromString(text.c_str());
    // This size on disk is what WriteRecord compares with the limit until the next write.
    m_writtenSize[kind] = static_cast<long>(text.size());
    return true;
}

int CLogManager::AddLog(const char* text, int kind)
{
    if (!text || !*text || !validKind(kind) || !m_settings) {
        return 0;
    }
    // While EnableUserLog is off, only session records are kept.
    if (kind != kSessionLog && !m_settings->GetEnableUserLog()) {
        return 0;
    }
    return WriteRecord(text, kind);
}

int CLogManager::AddUserLog(const char* text) { return AddLog(text, kUserLog); }

void CLogManager::AddRecord(const char* text, int kind)
{
    std::size_t length = std::strlen(text);
    std::string value(Base64Encode(nullptr, nullptr, length), '\0');
    // The first call, with no output, sizes the buffer; the second call's result trims it to the
    // encoded length.
    value.resize(Base64Encode(reinterpret_cast<const std::uint8_t*>(text), value.data(), length));
    SwapAdjacentChars(value.data());
    // Records of one second are told apart by a sequence number, and a
    // name already in the document (from an earlier run) is passed over.
    std::string time = std::to_string(static_cast<long long>(CorvaneClock::now())) + "_";
    std::string name;
    do {
        // m_sequence only grows, so at second 12345 the names run "12345_7", "12345_8" and so on;
        // the loop passes over any name the loaded document already holds.
        name = time + std::to_string(m_sequence++);
    } while (m_documents[kind].GetString(name.c_str()));
    m_documents[kind].SetString(name.c_str(), value.c_str());
}

bool CLogManager::WriteDocument(int kind)
{
    std::string text;
    m_documents[kind].ToString(text);
    std::string path = m_fileManager.FullPath(m_currentFile[kind]);
    // The whole document is rewritten each time; on failure the last write time and size stay, so
    // the next record tries again at once.
    if (!engine2d::FileIO::writeFileAtomically(path, text.data(), text.size())) {
        return false;
    }
    m_lastWrite[kind] = CorvaneClock::now();
    m_writtenSize[kind] = static_cast<long>(text.size());
    return true;
}

int CLogManager::WriteRecord(const char* text, int kind)
{
    AddRecord(text, kind);
    // Within kWriteGapSeconds of the last write, the record stays in memory only, to be written by
    // a later record or by Flush.
    if (CorvaneClock::now() - m_lastWrite[kind] < kWriteGapSeconds) {
        return 1;
    }
    WriteDocument(kind);
    // While a pass is running, the full file is not queued; it keeps growing until a later record
    // finds the uploader idle.
    if (m_writtenSize[kind] > SizeLimit(kind) && !m_busy) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_uploadList.push_back(m_fileManager.FullPath(m_currentFile[kind]));
        }
        StartUpload();
        // Returns 0 only when the new file cannot be created; a failed document write above still
        // counts as 1.
        return StartNewFile(kind) ? 1 : 0;
    }
    return 1;
}

void CLogManager::Flush()
{
    // Writes every kind that has a current file, regardless of the write gap, skipping documents
    // whose text is five characters or fewer.
    for (int kind = 0; kind < kKindCount; ++kind) {
        std::string text;
        m_documents[kind].ToString(text);
        if (text.size() > 5 && !m_currentFile[kind].empty()) {
            WriteDocument(kind);
        }
    }
}

bool CLogManager::IsUploadWindowOpen(std::time_t now) const
{
    if (!m_settings || !m_settings->GetEnableLogUploading()) {
        return false;
    }
    std::time_t start = m_settings->GetUploadStartTime();
    std::time_t end = m_settings->GetUploadEndTime();
    // Equal bounds, such as the defaults 0 and 0, leave uploading open all day.
    if (start >= end) {
        return true;
    }
    auto secondOfDay = [](std::time_t time) {
        std::tm local {};
        localtime_r(&time, &local);
        return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    };
    // Only the local time of day counts: in a window from 22:00 to 02:00, noon (43200) is neither
    // at least 79200 nor at most 7200, so the window is closed then.
    int from = secondOfDay(start), to = secondOfDay(end), at = secondOfDay(now);
    // A window that passes midnight (22:00 to 02:00) is open on both sides of it.
    return from <= to ? at >= from && at <= to : at >= from || at <= to;
}

bool CLogManager::StartUpload()
{
    // Checked before taking the lock, so a busy, stopping or closed uploader returns at once.
    if (m_busy || m_stopping || !IsUploadWindowOpen(CorvaneClock::now())) {
        return false;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_uploadList.empty()) {
        return false;
    }
    // The thread is started once and then waits for passes; later calls only wake it.
    if (!m_uploadThread.joinable()) {
        try {
            m_uploadThread = std::thread(&CLogManager::uploadLoop, this);
        } catch (const std::system_error&) {
            return false;
        }
    }
    // Set under the lock before waking, so WaitForUpload waits for this pass; m_passAsked keeps
    // the wake from being lost if the thread has not yet reached its wait.
    m_busy = true;
    m_passAsked = true;
    m_wake.notify_one();
    return true;
}

void CLogManager::uploadLoop()
{
    std::unique_lock<std::mutex> hold(m_lock);
    while (true) {
        m_wake.wait(hold, [this] { return m_passAsked || m_stopping; });
        if (m_stopping) {
            break;
        }
        m_passAsked = false;
        // The lock is released during the pass so records and scans can queue files meanwhile.
        hold.unlock();
        uploadPass();
        hold.lock();
        m_busy = false;
        m_idle.notify_all();
    }
    // Clearing busy on exit lets WaitForUpload return after Stop.
    m_busy = false;
    m_idle.notify_all();
}

void CLogManager::uploadPass()
{
    // Works on a copy; only paths confirmed done are erased afterwards, so files queued during the
    // pass stay queued.
    std::vector<std::string> listed = UploadList();
    std::vector<std::string> done;
    for (const std::string& path : listed) {
        // Stop ends the pass between files, and the unsent files stay queued.
        if (m_stopping) {
            break;
        }
        std::string name = std::filesystem::path(path).filename().string();
        bool sent = name.find("AGD_Log") != std::string::npos ? m_uploader.UploadSessionLog(path.c_str())
            : name.find("Mass_Log") != std::string::npos      ? m_uploader.UploadMassLog(path.c_str())
                                                              : m_uploader.UploadLog(path.c_str());
        std::error_code error;
        // A file the uploader found empty is gone already and done with too.
        if ((sent && std::filesystem::remove(path, error)) || !std::filesystem::exists(path, error)) {
            done.push_back(path);
        }
    }
    std::lock_guard<std::mutex> hold(m_lock);
    std::erase_if(m_uploadList,
        [&done](const std::string& path) { return std::find(done.begin(), done.end(), path) != done.end(); });
}

void CLogManager::WaitForUpload()
{
    std::unique_lock<std::mutex> hold(m_lock);
    // Returns at once when no pass is running.
    m_idle.wait(hold, [this] { return !m_busy; });
}

void CLogManager::Stop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Set under the lock so the loop cannot check its predicate between the set and the notify
        // and then sleep forever.
        m_stopping = true;
        m_wake.notify_one();
    }
    if (m_uploadThread.joinable()) {
        m_uploadThread.join();
    }
}

bool CLogManager::SendFirstNotice() { return m_uploader.SendDeviceFacts(); }

const std::string& CLogManager::CurrentFile(int kind) const
{
    static const std::string none;
    // An invalid kind gets a reference to a static empty string, which stays valid.
    return validKind(kind) ? m_currentFile[kind] : none;
}

std::vector<std::string> CLogManager::UploadList() const
{
    // Returned as a copy so callers never hold the list outside the lock.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_uploadList;
}
