// The HTTP client's download cache: reply bodies kept as files in the Caches
// folder's "DownloadCache" folder, each named by the SHA-256 of its URL (the
// URL text itself is stored nowhere), with a small record of the validators
// and freshness beside it.
//
// Entries kept "for this run" are ignored by later runs. The cache is bounded
// by entry count and total size; the least recently used entries go first,
// and files that no entry owns (a crash between writing a body and its
// record) go at the next store. A server's freshness lifetime counts for at
// most 2^31 seconds. Safe to use from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine2d {

class DownloadCache {
public:
    struct Entry {
        std::string bodyPath;
        int status = 200;
        std::string etag;
        std::string lastModified;
        std::int64_t expires = 0; // seconds since 1970; 0: stale at once
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static DownloadCache& shared();

    // The stored entry for the URL, or none.
    std::optional<Entry> lookup(const std::string& url);
    bool isFresh(const Entry& entry) const;

    // Stores a reply unless its headers forbid it or it is too large; returns
    // the body's path, or empty when nothing was stored.
    std::string store(
        const std::string& url, int status, const std::string& body, const Headers& headers, bool permanent);

    // Marks the entry as just used, for the eviction order.
    void touch(const std::string& url);

    // Path of the cached body of the URL, or empty.
    std::string cachedPath(const std::string& url);

    void setLimits(std::size_t maxEntries, std::uint64_t maxBytes);
    // The total size the cache keeps.
    std::uint64_t maxBytes();

    static constexpr std::size_t kDefaultMaxEntries = 512;
    static constexpr std::uint64_t kDefaultMaxBytes = 128ull << 20;

private:
    std::string folder() const;
    std::string baseName(const std::string& url) const;
    std::optional<Entry> read(const std::string& base);
    void evict(const std::string& folder);

    std::mutex m_mutex;
    std::size_t m_maxEntries = kDefaultMaxEntries;
    std::uint64_t m_maxBytes = kDefaultMaxBytes;
};

} // namespace engine2d
