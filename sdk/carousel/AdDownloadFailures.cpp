/*
 * Keeps one launch-wide record of today's failed download URLs (as SHA-256 digests) and of the
 * bytes downloads took. read() loads it from the cache file at the first use each day, and write()
 * rewrites the whole file after each change. Every instance shares the single s_launch, so all
 * readers in a launch agree. contains() and bytesToday() only consult it and answer nothing for
 * another day or path. A failed write marks the launch unwritable, which canRecord() reports from
 * then on.
 */
#include "sdk/carousel/AdDownloadFailures.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/Digest.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Zero means no test time is set, so now() uses the system clock.
std::time_t s_fixedNow = 0;

// What the launch holds of the record: read from the file once a day, then
// kept whatever becomes of it.
struct LaunchRecord {
    std::string path; // the record the rest is of: another home's is another
    int day = 0; // of the counts below; 0 before the record is read
    std::uint64_t bytes = 0;
    std::vector<std::string> digests; // oldest first
    bool tried = false; // a write was tried this launch
    bool unwritable = false; // and one failed
};

LaunchRecord s_launch;

// The launch's record when it is today's at the current path, else none.
const LaunchRecord* current(int today)
{
    // Both checks matter: after midnight, or after a change of caches folder, the held counts
    // belong to another record and must not be answered.
    return s_launch.day == today && s_launch.path == AdDownloadFailures::path() ? &s_launch : nullptr;
}

void reportUnreadable(const std::string& file, const std::string& why)
{
    engine2d::report("ad carousel: the record of today's downloads at %s %s; it is read as empty",
        file.c_str(), why.c_str());
}

constexpr std::size_t kDigestLength = 64;

bool isDigest(const std::string& text)
{
    // Only exactly 64 lowercase hex characters pass; any other digest line marks the file damaged.
    return text.size() == kDigestLength && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// The yyyyMMdd of a "day yyyyMMdd" line; 0 when the line is not one.
int dayOf(const std::string& line)
{
    const std::string prefix = "day ";
    // Exactly eight digits must follow the prefix. A line of eight zeros also yields 0, so it
    // reads as not a day line.
    if (line.size() != prefix.size() + 8 || line.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    int day = 0;
    for (std::size_t at = prefix.size(); at < line.size(); ++at) {
        if (line[at] < '0' || line[at] > '9') {
            return 0;
        }
        day = day * 10 + (line[at] - '0');
    }
    return day;
}

// The N of a "bytes N" line, or none when the line is not one.
std::optional<std::uint64_t> bytesOf(const std::string& line)
{
    const std::string prefix = "bytes ";
    // At most 19 digits always fits in 64 bits, so stoull cannot overflow. An empty number or any
    // non-digit gives none.
    if (line.size() <= prefix.size() || line.size() > prefix.size() + 19
        || line.compare(0, prefix.size(), prefix) != 0
        || line.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
        return std::nullopt;
    }
    return std::stoull(line.substr(prefix.size()));
}

} // namespace

std::string AdDownloadFailures::path()
{
    return engine2d::AppFolders::caches() + "/AdCarousel/FailedDownloads";
}

std::time_t AdDownloadFailures::now() { return s_fixedNow ? s_fixedNow : std::time(nullptr); }

void AdDownloadFailures::setNow(std::time_t seconds) { s_fixedNow = seconds; }

void AdDownloadFailures::forgetLaunch() { s_launch = LaunchRecord {}; }

int AdDownloadFailures::today()
{
    const std::time_t time = now();
    std::tm local {};
    if (!localtime_r(&time, &local)) {
        return 0;
    }
    // yyyyMMdd as one integer, so a later day always compares greater.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool AdDownloadFailures::contains(const std::string& url) const
{
    const LaunchRecord* record = current(today());
    return record
        && std::find(record->digests.begin(), record->digests.end(),
               engine2d::Digest::hex(engine2d::Digest::Kind::SHA256, url))
        != record->digests.end();
}

void AdDownloadFailures::add(const std::string& url)
{
    // Reading first means a change of day since the last use starts from the new day's state, not
    // from yesterday's counts.
    read();
    const std::string digest = engine2d::Digest::hex(engine2d::Digest::Kind::SHA256, url);
    std::vector<std::string>& digests = s_launch.digests;
    // A URL already recorded changes nothing and causes no write.
    if (std::find(digests.begin(), digests.end(), digest) != digests.end()) {
        return;
    }
    digests.push_back(digest);
    // Only the newest kMaxFiles stay: with 129 digests, the oldest one is dropped.
    if (digests.size() > kMaxFiles) {
        digests.erase(digests.begin(), digests.end() - kMaxFiles);
    }
    write();
}

std::uint64_t AdDownloadFailures::bytesToday() const
{
    const LaunchRecord* record = current(today());
    return record ? record->bytes : 0;
}

void AdDownloadFailures::addBytes(std::uint64_t bytes)
{
    // Zero adds nothing, so both the read and the write are skipped.
    if (bytes == 0) {
        return;
    }
    read();
    s_launch.bytes += bytes;
    write();
}

bool AdDownloadFailures::canRecord()
{
    read();
    // The first ask of a launch writes the record as it stands, to learn whether writing works;
    // later asks reuse that answer.
    if (!s_launch.tried) {
        write();
    }
    return !s_launch.unwritable;
}

void AdDownloadFailures::read()
{
    const std::string file = path();
    const int day = today();
    // Today's record at the current path is already held, so the file is read at most once a day.
    if (current(day)) {
        return;
    }
    // A new path also drops tried and unwritable, since they were of the other file; the same path
    // keeps them across days.
    if (s_launch.path != file) {
        s_launch = LaunchRecord {};
        s_launch.path = file;
    }
    s_launch.day = day;
    s_launch.bytes = 0;
    s_launch.digests.clear();
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // A missing file is an empty record with no log line; only an existing but unusable one is
    // reported.
    if (status.type() == fs::file_type::not_found) {
        return;
    }
    // file_size is asked only of a regular file. Its error, a size above the bound or a failed
    // read all make the record read as empty.
    const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(file, error) : 0;
    std::vector<unsigned char> bytes;
    if (error || !fs::is_regular_file(status) || size > kMaxRecordBytes
        || !engine2d::FileIO::readWholeFile(file, "rb", bytes, kMaxRecordBytes)) {
        reportUnreadable(
            file, "is not a readable file of at most " + std::to_string(kMaxRecordBytes) + " bytes");
        return;
    }
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // A trailing newline adds no empty last line, because the loop stops at the end of the
        // text. An empty line inside the text is kept and then fails isDigest.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The bytes line is optional: without it, digests start at the second line and the count is 0.
    const std::optional<std::uint64_t> taken = lines.size() > 1 ? bytesOf(lines[1]) : std::nullopt;
    const std::size_t digests = taken ? 2 : 1;
    if (lines.empty() || dayOf(lines.front()) == 0
        || !std::all_of(lines.begin() + static_cast<std::ptrdiff_t>(digests), lines.end(), isDigest)) {
        reportUnreadable(file, "is damaged");
        return;
    }
    // A well-formed record of an earlier day stays empty in memory, and the next write replaces it
    // with today's.
    if (dayOf(lines.front()) != day) {
        return; // an earlier day's: every file may be asked again
    }
    s_launch.bytes = taken.value_or(0);
    // Keeps only the last kMaxFiles digest lines. With 2 header lines and 130 digests (132 lines),
    // first is 132 - 128 = 4.
    const std::size_t first = lines.size() - digests > kMaxFiles ? lines.size() - kMaxFiles : digests;
    s_launch.digests.assign(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
}

void AdDownloadFailures::write()
{
    // It is marked tried even when the write is skipped, so canRecord() does not try again.
    s_launch.tried = true;
    if (s_launch.unwritable) {
        return;
    }
    // The whole record is rebuilt from memory, so a damaged file or an earlier day's file is
    // overwritten.
    std::string text
        = "day " + std::to_string(s_launch.day) + "\nbytes " + std::to_string(s_launch.bytes) + "\n";
    for (const std::string& digest : s_launch.digests) {
        text += digest + "\n";
    }
    const std::string& file = s_launch.path;
    // The folder is made first; a failure in either step ends writing for the rest of the launch.
    if (engine2d::AppFolders::makePath(fs::path(file).parent_path().string())
        && engine2d::FileIO::writeFileAtomically(file, text.data(), text.size())) {
        return;
    }
    s_launch.unwritable = true;
    engine2d::report("ad carousel: cannot write the record of today's downloads at %s; without it a later "
                     "launch could not hold the day's bound, so nothing more is fetched at this one",
        file.c_str());
}
