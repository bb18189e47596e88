/*
 * Caches HTTP replies on disk under the caches folder, one pair of files per URL named by the
 * SHA-256 hex of the URL: a .body with the reply and a .meta record of "key value" lines. store
 * works out an expiry from Cache-Control and Expires, writes the body and then the record, and
 * evicts; lookup and cachedPath read the record back and drop it when the body's size or the run
 * does not match. Session entries belong to one run and are dropped by later runs; permanent ones
 * stay. evict removes unpaired files and then the entries with the oldest record times, which
 * touch refreshes. Public calls take m_mutex; read and evict rely on their caller holding it.
 */
#include "engine2d/platform/DownloadCache.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/Digest.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace engine2d {

namespace {

    std::int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // Tells this run's session entries from those of earlier runs.
    const std::string& runId()
    {
        // The process id plus steady-clock ticks, made once and then fixed for the process.
        static const std::string id = std::to_string(getpid()) + "-"
            + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        return id;
    }

    std::string lower(std::string text)
    {
        std::transform(
            text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }

    std::string header(const DownloadCache::Headers& headers, const char* name)
    {
        // Names match without regard to case, but `name` must be given in lowercase; the first
        // match wins, and an absent header reads as empty.
        for (const auto& [key, value] : headers) {
            if (lower(key) == name) {
                return value;
            }
        }
        return {};
    }

    // Cache-Control's delta-seconds, 0 without digits. A cache takes any value
    // above 2^31 as 2^31, so a server's figure never pushes an expiry past what
    // the clock holds.
    std::int64_t deltaSeconds(std::string_view text)
    {
        constexpr std::int64_t kLongest = std::int64_t(1) << 31;
        std::int64_t seconds = 0;
        for (char c : text) {
            if (c < '0' || c > '9') {
                break;
            }
            // Clamped at every step, so "99999999999" ends at 2^31 and cannot overflow; "60,
            // public" gives 60, stopping at the comma.
            seconds = std::min(kLongest, seconds * 10 + (c - '0'));
        }
        return seconds;
    }

    // Freshness from Cache-Control and Expires; -1 when the reply must not be kept.
    std::int64_t expiryOf(const DownloadCache::Headers& headers)
    {
        std::string control = lower(header(headers, "cache-control"));
        // no-store wins over no-cache, which wins over max-age, which wins over Expires; each is
        // found anywhere in the lowercased header.
        if (control.find("no-store") != std::string::npos) {
            return -1;
        }
        if (control.find("no-cache") != std::string::npos) {
            return 0;
        }
        std::size_t maxAge = control.find("max-age=");
        if (maxAge != std::string::npos) {
            std::int64_t seconds = deltaSeconds(std::string_view(control).substr(maxAge + 8));
            // The result is absolute: max-age=60 at time T gives T+60; max-age=0 or no digits
            // gives 0, which isFresh never counts as fresh.
            return seconds > 0 ? now() + seconds : 0;
        }
        std::string expires = header(headers, "expires");
        if (!expires.empty()) {
            time_t when = curl_getdate(expires.c_str(), nullptr);
            // curl_getdate gives -1 for a date it cannot read, which becomes 0.
            return when > 0 ? static_cast<std::int64_t>(when) : 0;
        }
        return 0;
    }

    // "<SHA-256 in hex>.body" or ".meta", or what is left of a write of one
    // that a crash cut short (the same with more after it).
    bool isCacheFileName(std::string_view name)
    {
        constexpr std::size_t kDigits = 64;
        // Exactly 64 lowercase hex digits then ".body" or ".meta"; uppercase hex or a shorter name
        // is refused.
        if (name.size() < kDigits + 5
            || name.substr(0, kDigits).find_first_not_of("0123456789abcdef") != std::string_view::npos) {
            return false;
        }
        std::string_view kind = name.substr(kDigits, 5);
        return kind == ".body" || kind == ".meta";
    }

} // namespace

DownloadCache& DownloadCache::shared()
{
    static DownloadCache cache;
    return cache;
}

std::string DownloadCache::folder() const
{
    std::string path = AppFolders::caches() + "/DownloadCache";
    // Files are written and removed here: a link to somewhere else, or
    // anything but a folder of the application's own, is left alone and the
    // cache goes unused.
    std::error_code error;
    // symlink_status does not follow a link, so a link named DownloadCache is never taken for the
    // folder; the status is read again after makePath.
    fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        AppFolders::makePath(path);
        status = fs::symlink_status(path, error);
    }
    if (status.type() != fs::file_type::directory) {
        static std::once_flag told;
        // Reported once per process, however often the folder is asked for.
        std::call_once(told, [&] {
            report("the download cache %s is not a folder of its own; nothing is cached", path.c_str());
        });
        return {};
    }
    return path;
}

std::string DownloadCache::baseName(const std::string& url) const
{
    std::string place = folder();
    // An empty base means no usable folder; every caller treats it as nothing cached.
    return place.empty() ? std::string() : place + "/" + Digest::hex(Digest::Kind::SHA256, url);
}

std::optional<DownloadCache::Entry> DownloadCache::read(const std::string& base)
{
    std::vector<unsigned char> bytes;
    // A missing or unreadable record is simply no entry.
    if (base.empty() || !FileIO::readWholeFile(base + ".meta", "rb", bytes)) {
        return std::nullopt;
    }
    std::istringstream meta(std::string(bytes.begin(), bytes.end()));
    Entry entry;
    entry.bodyPath = base + ".body";
    std::string line, run;
    std::uint64_t size = 0;
    while (std::getline(meta, line)) {
        std::size_t space = line.find(' ');
        std::string key = line.substr(0, space);
        std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        // Unknown keys are ignored; a value from_chars cannot read leaves the field as Entry
        // starts it.
        if (key == "status") {
            std::from_chars(value.data(), value.data() + value.size(), entry.status);
        } else if (key == "expires") {
            std::from_chars(value.data(), value.data() + value.size(), entry.expires);
        } else if (key == "etag") {
            entry.etag = value;
        } else if (key == "last-modified") {
            entry.lastModified = value;
        } else if (key == "size") {
            size = std::strtoull(value.c_str(), nullptr, 10);
        } else if (key == "run") {
            run = value;
        }
    }
    std::error_code error;
    // The body must be a regular file, not a link, of exactly the recorded size.
    bool bodyMatches = fs::symlink_status(entry.bodyPath, error).type() == fs::file_type::regular
        && fs::file_size(entry.bodyPath, error) == size;
    // A mismatched body, or a session entry of another run, is removed on sight.
    if (!bodyMatches || (run != "permanent" && run != runId())) {
        fs::remove(base + ".meta", error);
        fs::remove(entry.bodyPath, error);
        return std::nullopt;
    }
    return entry;
}

std::optional<DownloadCache::Entry> DownloadCache::lookup(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return read(baseName(url));
}

// expires holds absolute seconds, so 0 and -1 are never fresh.
bool DownloadCache::isFresh(const Entry& entry) const { return entry.expires > now(); }

std::string DownloadCache::store(
    const std::string& url, int status, const std::string& body, const Headers& headers, bool permanent)
{
    // Worked out before the lock, as it reads only the headers.
    std::int64_t expires = expiryOf(headers);
    std::lock_guard<std::mutex> lock(m_mutex);
    // no-store replies and bodies above m_maxBytes are not kept.
    if (expires < 0 || body.size() > m_maxBytes) {
        return {};
    }
    std::string base = baseName(url);
    if (base.empty()) {
        return {};
    }
    std::ostringstream meta;
    meta << "status " << status << "\nexpires " << expires << "\nsize " << body.size() << "\nrun "
         << (permanent ? "permanent" : runId()) << "\n";
    // Validators are single header lines, so they cannot break the record's lines.
    if (std::string etag = header(headers, "etag"); !etag.empty()) {
        meta << "etag " << etag << "\n";
    }
    if (std::string modified = header(headers, "last-modified"); !modified.empty()) {
        meta << "last-modified " << modified << "\n";
    }
    std::error_code error;
    // The old record goes first, so a failed write never leaves a record next to a body it does
    // not describe.
    fs::remove(base + ".meta", error);
    std::string record = meta.str();
    // Body before record: a record appears only once its body is complete, and a body left without
    // one is removed by evict.
    if (!FileIO::writeFileAtomically(base + ".body", body.data(), body.size())
        || !FileIO::writeFileAtomically(base + ".meta", record.data(), record.size())) {
        report("cannot write the download cache in %s", fs::path(base).parent_path().c_str());
        fs::remove(base + ".body", error);
        return {};
    }
    // evict may remove the entry just written, for instance when m_maxEntries is 0, hence the
    // existence check.
    evict(fs::path(base).parent_path().string());
    return fs::exists(base + ".meta", error) ? base + ".body" : std::string();
}

void DownloadCache::touch(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::error_code error;
    if (std::string base = baseName(url); !base.empty()) {
        // The record's modification time is what evict treats as last use.
        fs::last_write_time(base + ".meta", fs::file_time_type::clock::now(), error);
    }
}

std::string DownloadCache::cachedPath(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<Entry> entry = read(baseName(url));
    return entry ? entry->bodyPath : std::string();
}

void DownloadCache::setLimits(std::size_t maxEntries, std::uint64_t maxBytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxEntries = maxEntries;
    m_maxBytes = maxBytes;
}

// Removes files that have no partner, then removes entries oldest first until both the entry count
// and total bytes are within the limits.
void DownloadCache::evict(const std::string& folder)
{
    // A crash between writing a body and its record, or in the middle of a
    // write, leaves files that no entry owns: they go whatever the bounds.
    std::set<std::string> bodies, records;
    std::vector<fs::path> strays;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::directory_entry& file = *it;
        // Only files this cache names are ever removed: anything else found
        // here is someone else's.
        const std::string name = file.path().filename().string();
        std::error_code ignored;
        // is_regular_file follows links, so links are excluded on their own.
        if (!isCacheFileName(name) || !file.is_regular_file(ignored) || file.is_symlink(ignored)) {
            continue;
        }
        // "H.body" gives base H; a cut-short "H.body.x" has extension ".x" and is a stray.
        std::string base = (file.path().parent_path() / file.path().stem()).string();
        if (file.path().extension() == ".body") {
            bodies.insert(base);
        } else if (file.path().extension() == ".meta") {
            records.insert(base);
        } else {
            strays.push_back(file.path());
        }
    }
    for (const std::string& base : bodies) {
        if (!records.count(base)) {
            strays.push_back(base + ".body");
        }
    }
    for (const std::string& base : records) {
        if (!bodies.count(base)) {
            strays.push_back(base + ".meta");
        }
    }
    for (const fs::path& stray : strays) {
        fs::remove(stray, error);
    }

    struct Item {
        fs::file_time_type used;
        std::string base;
        std::uint64_t bytes;
    };
    std::vector<Item> items;
    std::uint64_t total = 0;
    for (const std::string& base : records) {
        if (!bodies.count(base)) {
            continue;
        }
        // A body whose size cannot be read counts as 0 bytes.
        std::uint64_t bytes = fs::file_size(base + ".body", error);
        if (error) {
            bytes = 0;
        }
        // A record time that cannot be read comes back as the clock's minimum, which sorts first
        // and is removed first.
        items.push_back({ fs::last_write_time(base + ".meta", error), base, bytes });
        total += bytes;
    }
    // Oldest record time first.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.used < b.used; });
    std::size_t count = items.size();
    for (const Item& item : items) {
        // With m_maxEntries 2 and three entries within the byte limit, only the oldest is removed.
        if (count <= m_maxEntries && total <= m_maxBytes) {
            break;
        }
        fs::remove(item.base + ".meta", error);
        fs::remove(item.base + ".body", error);
        --count;
        total -= item.bytes;
    }
}

std::uint64_t DownloadCache::maxBytes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Read under the lock, as setLimits may change it from another thread.
    return m_maxBytes;
}

} // namespace engine2d
