// The download cache's byte bound for one test, put back after it: small
// bounds make the carousel's and the loader's limits (a quarter of the
// cache for one file) small enough to pass with a few kilobytes.
#pragma once

#include "engine2d/platform/DownloadCache.h"

#include <cstdint>

namespace velorin_test {

class CacheBound {
public:
    explicit CacheBound(std::uint64_t bytes) { set(bytes); }
    ~CacheBound() { set(engine2d::DownloadCache::kDefaultMaxBytes); }
    CacheBound(const CacheBound&) = delete;
    CacheBound& operator=(const CacheBound&) = delete;

private:
    static void set(std::uint64_t bytes)
    {
        engine2d::DownloadCache::shared().setLimits(engine2d::DownloadCache::kDefaultMaxEntries, bytes);
    }
};

} // namespace velorin_test
