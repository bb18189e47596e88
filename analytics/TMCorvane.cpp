/*
 * TMCorvane is the front of the analytics library. It keeps one CCorvaneSDK core and tracks a play
 * session's start, pause and end, turning each finished session into a session record for the
 * core's log manager. The current session is mirrored into a small file in the crash folder, so
 * that a session cut off by a crash or kill is reported on the next setup. The installed terminate
 * handler writes crash files that setup uploads as user logs, and the latest crash time decides
 * how that leftover session ended. setupCorvaneSDK fixes the order: core init, crash folder and
 * handler, settings refresh and crash gathering, the leftover session, a new session, then upload.
 */
#include "analytics/TMCorvane.h"

#include "analytics/CCorvaneSDK.h"
#include "analytics/CFileManager.h"
#include "analytics/CLocalSettingManager.h"
#include "analytics/CLogManager.h"
#include "analytics/CorvaneClock.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/NetworkStatus.h"
#include "engine2d/platform/Report.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <typeinfo>

namespace {

// Made by sharedSDK on first call and deleted by purgeSharedSDK.
TMCorvane* g_front = nullptr;

// What the crash handler needs, kept where it can reach them without the
// front: the folder its file goes to and the handler it hands over to.
char g_crashFolder[PATH_MAX] = {};
// The terminate handler installed before crashHandler; crashHandler calls it after writing its
// file.
std::terminate_handler g_previousHandler = nullptr;

// A crash file is read whole into one record; anything larger is no crash
// log of ours.
constexpr size_t kMaxCrashFileBytes = 256 * 1024;

// Formats seconds as local "YYYY-MM-DD HH:MM:SS", or gives an empty string when localtime_r fails.
std::string localText(long secondsSince1970)
{
    std::time_t moment = static_cast<std::time_t>(secondsSince1970);
    std::tm local {};
    char text[32] = {};
    if (localtime_r(&moment, &local)) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    }
    return text;
}

// __cxa_demangle returns malloc'd text, hence std::free. On failure the status is nonzero and the
// mangled name is kept; free of null does nothing.
std::string readableTypeName(const char* mangled)
{
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : mangled;
    std::free(name);
    return text;
}

// Rethrowing the current exception is how its what() text is reached. For an exception not derived
// from std::exception only its type name is known.
void describeException(std::string& name, std::string& reason)
{
    std::exception_ptr current = std::current_exception();
    if (!current) {
        name = "std::terminate";
        reason = "termination without an exception";
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        name = readableTypeName(typeid(error).name());
        reason = error.what();
    } catch (...) {
        std::type_info* type = abi::__cxa_current_exception_type();
        name = type ? readableTypeName(type->name()) : "unknown exception";
        reason = "";
    }
}

// Gives up to 64 frames, one per line. backtrace_symbols returns a single malloc'd block freed at
// once, and a null result leaves the text empty.
std::string callStack()
{
    void* frames[64];
    int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; symbols && i < count; ++i) {
        if (i > 0) {
            text += "\n";
        }
        text += symbols[i];
    }
    std::free(symbols);
    return text;
}

// The terminate handler. It writes "<folder><seconds>.<crash extension>", whose numeric stem
// crashTimeOf reads back on the next run. It then hands over to the previous handler and aborts in
// case that handler returns. With an empty folder it writes nothing.
[[noreturn]] void crashHandler()
{
    if (g_crashFolder[0]) {
        std::string name;
        std::string reason;
        describeException(name, reason);
        long now = static_cast<long>(CorvaneClock::now());
        std::string text = "Crash log at : " + localText(now) + "\nname : " + name + "\nreason : " + reason
            + "\nCallStack :\n" + callStack();
        // The extra 32 bytes leave room for the seconds and extension after a folder of up to
        // PATH_MAX - 1 bytes.
        char path[PATH_MAX + 32];
        std::snprintf(path, sizeof path, "%s%ld.%s", g_crashFolder, now, CFileManager::kCrashExtension);
        engine2d::FileIO::writeFileAtomically(path, text.data(), text.size());
    }
    if (g_previousHandler) {
        g_previousHandler();
    }
    std::abort();
}

// Checks the shape of each sequence: lead bytes 110xxxxx, 1110xxxx and 11110xxx take 2, 3 and 4
// bytes, each further byte must be 10xxxxxx, and a sequence cut off by the end fails. For example,
// "\xC3\xA9" passes and a lone "\xC3" fails.
bool isValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6    ? 2
            : (lead >> 4) == 0xE    ? 3
            : (lead >> 3) == 0x1E   ? 4
                                    : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// The crash time a crash file's name carries ("<seconds>.csh"), or 0.
long crashTimeOf(const std::string& path)
{
    // For "1700000000.csh" the stem is "1700000000". A stem that is empty, longer than 12
    // characters or not all digits gives 0.
    std::string stem = std::filesystem::path(path).stem().string();
    if (stem.empty() || stem.size() > 12 || stem.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::strtol(stem.c_str(), nullptr, 10);
}

} // namespace

// Kept until purgeSharedSDK.
TMCorvane* TMCorvane::sharedSDK()
{
    if (!g_front) {
        g_front = new TMCorvane();
    }
    return g_front;
}

void TMCorvane::purgeSharedSDK()
{
    if (g_front) {
        // The core is released before the front is deleted.
        g_front->releaseSDK();
    }
    delete g_front;
    g_front = nullptr;
}

bool TMCorvane::setupCorvaneSDK(
    const char* appId, const char* appVersion, const char* deviceToken, const char* logPath)
{
    // A repeated setup drops the previous core first.
    releaseSDK();
    m_corvaneSDK = std::make_unique<CCorvaneSDK>();
    // The network type goes in before Init, which keeps it, so that a first
    // notice started there already knows whether there is a network.
    netStatusChanged();
    // When Init fails the core is dropped, but the crash folder, handler and session file are
    // still set up. The result reports only whether the core exists.
    if (!m_corvaneSDK->Init(appId, appVersion, deviceToken, logPath)) {
        m_corvaneSDK.reset();
    }

    CFileManager folder;
    folder.SetFolder(logPath);
    // The crash folder is kCrashFolder under logPath, given a trailing "/" so that file names can
    // be appended directly.
    m_crashLogPath = CFileManager::MakeFolder(folder.FolderPath(), kCrashFolder);
    if (!m_crashLogPath.empty() && m_crashLogPath.back() != '/') {
        m_crashLogPath += "/";
    }
    // A path too long for g_crashFolder with its terminator is cleared, which turns off both the
    // crash file and the session file.
    if (m_crashLogPath.size() >= sizeof g_crashFolder) {
        m_crashLogPath.clear();
    }
    // size() + 1 copies the terminator too, so the handler reads a C string; an empty path copies
    // just the terminator.
    std::memcpy(g_crashFolder, m_crashLogPath.c_str(), m_crashLogPath.size() + 1);
    setDefaultHandler();

    // Crash files are gathered before checkTempSessionLog, so m_lastCrashTime is already set when
    // the leftover session is judged.
    if (m_corvaneSDK) {
        m_corvaneSDK->Settings()->StartRefresh();
        gatherCrashLogInfo();
    }
    checkTempSessionLog();
    // A session already running in this object survives a repeated setup.
    if (m_sessionStartTime == 0) {
        sessionStart();
    }
    // Uploading starts only after the leftover session and crash records are queued.
    if (m_corvaneSDK) {
        m_corvaneSDK->LogManager()->StartUpload();
    }
    return m_corvaneSDK != nullptr;
}

// Zero or a negative gap falls back to kDefaultSessionGap.
void TMCorvane::setSessionGap(double seconds) { m_sessionGap = seconds > 0 ? seconds : kDefaultSessionGap; }

bool TMCorvane::setDeviceToken(const std::string& token)
{
    if (token.empty() || !m_corvaneSDK) {
        return false;
    }
    m_corvaneSDK->SetDeviceToken(token);
    // The session file is rewritten so that the token is in it if this run is cut off.
    updateTempSessionTokenID();
    return true;
}

void TMCorvane::releaseSDK() { m_corvaneSDK.reset(); }

void TMCorvane::netStatusChanged()
{
    if (!m_corvaneSDK) {
        return;
    }
    // Any status other than Wi-Fi or cellular is reported as "NONE".
    switch (engine2d::NetworkStatus::current()) {
    case engine2d::NetworkStatus::kWiFi:
        m_corvaneSDK->SetNetworkType("WIFI");
        break;
    case engine2d::NetworkStatus::kCellular:
        m_corvaneSDK->SetNetworkType("3G");
        break;
    default:
        m_corvaneSDK->SetNetworkType("NONE");
        break;
    }
}

void TMCorvane::applicationStart()
{
    m_applicationStartTime = static_cast<long>(CorvaneClock::now());
    // The session file is written so that the next run can report this start time.
    saveTempSessionInfo();
}

void TMCorvane::sessionStart()
{
    long now = static_cast<long>(CorvaneClock::now());
    // A start while paused within m_sessionGap resumes the same session. With a gap of 30 and a
    // pause at 1000, a return at 1020 resumes. A return at 1040 finishes the old session and
    // starts a new one at 1040.
    if (m_isSessionPause) {
        if (now - m_sessionEndTime < m_sessionGap) {
            m_isSessionPause = false;
            return;
        }
        sessionFinished("SE");
    }
    m_sessionStartTime = now;
    m_sessionEndTime = 0;
    m_isSessionPause = false;
    saveTempSessionInfo();
    // Coming back is when a changed network is noticed.
    netStatusChanged();
}

void TMCorvane::sessionPause()
{
    m_isSessionPause = true;
    // The end time is saved at once, so that a kill while paused still lets the next run report
    // the session up to this pause.
    m_sessionEndTime = static_cast<long>(CorvaneClock::now());
    saveTempSessionInfo();
    if (m_corvaneSDK) {
        m_corvaneSDK->Flush();
    }
}

void TMCorvane::sessionFinished(const char* reason)
{
    // Only a session with both times set and a positive length becomes a record.
    long duration
        = m_sessionStartTime > 0 && m_sessionEndTime > 0 ? m_sessionEndTime - m_sessionStartTime : 0;
    if (duration > 0) {
        CDictionaryDataGather session;
        session.SetString("SS", localText(m_sessionStartTime).c_str());
        session.SetInt("SD", static_cast<int>(duration));
        session.SetInt("AS", static_cast<int>(m_applicationStartTime));
        session.SetString("SF", reason);
        addSessionRecord(session);
    }
    // The session file goes either way, so the next run does not report this session again.
    if (!m_crashLogPath.empty()) {
        std::remove(tempSessionPath().c_str());
    }
}

void TMCorvane::sessionTerminate()
{
    // Closing the window ends a running session without a pause first; it
    // ends now rather than go unreported.
    if (!m_isSessionPause && m_sessionStartTime > 0) {
        m_sessionEndTime = static_cast<long>(CorvaneClock::now());
    }
    sessionFinished("ST");
    if (m_corvaneSDK) {
        m_corvaneSDK->Flush();
    }
}

std::string TMCorvane::tempSessionPath() const { return m_crashLogPath + kTempSessionFile; }

// SD is written only while paused. A running session writes 0, so if it is cut off with no later
// crash file, the next run reports it with duration 0.
void TMCorvane::saveTempSessionInfo()
{
    if (m_crashLogPath.empty()) {
        return;
    }
    CDictionaryDataGather document;
    document.SetDouble("SS", static_cast<double>(m_sessionStartTime));
    document.SetDouble("SD",
        m_isSessionPause && m_sessionEndTime > 0 ? static_cast<double>(m_sessionEndTime - m_sessionStartTime)
                                                 : 0.0);
    document.SetInt("AS", static_cast<int>(m_applicationStartTime));
    std::string token = m_corvaneSDK ? m_corvaneSDK->DeviceToken() : std::string();
    if (!token.empty()) {
        document.SetString("TID", token.c_str());
    }
    std::string text;
    document.ToString(text);
    if (!engine2d::FileIO::writeFileAtomically(tempSessionPath(), text.data(), text.size())) {
        engine2d::report("analytics: the session file %s cannot be written (%s)", tempSessionPath().c_str(),
            std::strerror(errno));
    }
}

// Reads at most kMaxSessionFileBytes; an empty file counts as no session.
bool TMCorvane::readTempSession(CDictionaryDataGather& document)
{
    std::vector<unsigned char> bytes;
    if (m_crashLogPath.empty()
        || !engine2d::FileIO::readWholeFile(tempSessionPath(), "rb", bytes, kMaxSessionFileBytes)
        || bytes.empty()) {
        return false;
    }
    std::string text(bytes.begin(), bytes.end());
    document.ParseFromString(text.c_str());
    return true;
}

void TMCorvane::updateTempSessionTokenID()
{
    CDictionaryDataGather document;
    // Only a file that already holds a session with a positive start is updated.
    if (!readTempSession(document) || document.GetDouble("SS", 0) <= 0) {
        return;
    }
    std::string token = m_corvaneSDK ? m_corvaneSDK->DeviceToken() : std::string();
    document.SetString("TID", token.c_str());
    std::string text;
    document.ToString(text);
    engine2d::FileIO::writeFileAtomically(tempSessionPath(), text.data(), text.size());
}

void TMCorvane::checkTempSessionLog()
{
    if (m_crashLogPath.empty()) {
        return;
    }
    CDictionaryDataGather document;
    bool found = readTempSession(document);
    // The file is removed before it is judged, so a bad file is reported at most once.
    std::remove(tempSessionPath().c_str());
    if (!found) {
        return;
    }
    // Whole seconds within any plausible life of the file; anything else is
    // no session of ours.
    double savedStart = document.GetDouble("SS", 0);
    double savedDuration = document.GetDouble("SD", 0);
    // Seconds below 1e11 and a duration below 1e9.
    if (!(savedStart > 0 && savedStart < 1e11 && savedDuration >= 0 && savedDuration < 1e9)) {
        engine2d::report("analytics: the session file of the last run holds no session; it is skipped");
        return;
    }
    long start = static_cast<long>(savedStart);
    long end = start + static_cast<long>(savedDuration);
    CDictionaryDataGather session;
    session.SetString("SS", localText(start).c_str());
    session.SetInt("AS", document.GetInt("AS", 0));
    if (const char* token = document.GetString("TID")) {
        session.SetString("TID", token);
    }
    // A crash file later than the saved end means the session ran until the crash. For a start of
    // 1000, a saved duration of 0 and a crash at 1600, SD becomes 600 with reason "SC". Otherwise
    // the saved duration is used with reason "SE".
    if (m_lastCrashTime > end) {
        session.SetString("SF", "SC");
        session.SetInt("SD", static_cast<int>(m_lastCrashTime - start));
    } else {
        session.SetString("SF", "SE");
        session.SetInt("SD", static_cast<int>(end - start));
    }
    addSessionRecord(session);
}

// Wraps the session under "SL" and queues it as a session log; without a core it is dropped.
void TMCorvane::addSessionRecord(const CDictionaryDataGather& session)
{
    if (!m_corvaneSDK) {
        return;
    }
    CDictionaryDataGather record;
    record.SetDictionary("SL", &session);
    std::string text;
    record.ToString(text);
    m_corvaneSDK->LogManager()->AddLog(text.c_str(), CLogManager::kSessionLog);
}

// Called only while a core exists. Each crash file is removed after its turn, read or not, so an
// unreadable one is not retried. The size cap is checked after the file is read.
void TMCorvane::gatherCrashLogInfo()
{
    CFileManager& files = *m_corvaneSDK->FileManager();
    files.ListCrashFiles(files.Folder() + "/" + kCrashFolder);
    for (const std::string& path : files.CrashFiles()) {
        std::vector<unsigned char> bytes;
        bool read = engine2d::FileIO::readWholeFile(path, "rb", bytes);
        std::string text(bytes.begin(), bytes.end());
        if (!read || bytes.size() > kMaxCrashFileBytes || !isValidUtf8(text) || text.empty()) {
            engine2d::report("analytics: the crash file %s is unreadable; it is skipped", path.c_str());
        } else {
            long crashTime = crashTimeOf(path);
            if (crashTime > m_lastCrashTime) {
                m_lastCrashTime = crashTime;
            }
            CDictionaryDataGather record;
            record.SetString("CI", text.c_str());
            std::string recordText;
            record.ToString(recordText);
            m_corvaneSDK->LogManager()->AddUserLog(recordText.c_str());
        }
        std::remove(path.c_str());
    }
}

void TMCorvane::setDefaultHandler()
{
    std::terminate_handler current = std::get_terminate();
    // Installing only once keeps g_previousHandler from pointing at crashHandler itself, which
    // would make the hand-over call it again.
    if (current == &crashHandler) {
        return;
    }
    g_previousHandler = current;
    std::set_terminate(&crashHandler);
}

// After setup this is crashHandler, unless other code has replaced it since.
std::terminate_handler TMCorvane::getHandler() { return std::get_terminate(); }
