/*
 * Runs one download through HttpClient: load checks the cache and resets the per-download
 * counters, each reply reaches requestFinished, and a failure goes to requestFailed, which repeats
 * through reload while attempts and bytes remain. m_fetchedBytes gathers what every attempt,
 * cancelled ones included, took, and each attempt may take only what is left of m_allowance.
 */
#include "sdk/common/PieceDataLoader.h"

#include "engine2d/platform/DownloadCache.h"
#include "engine2d/platform/Report.h"

#include <algorithm>

std::uint64_t PieceDataLoader::fetchLimit()
{
    // A cache bounded at 400 MB gives 100 MB here, unless kMaxFileBytes is smaller.
    return std::min<std::uint64_t>(
        engine2d::HttpRequest::kMaxFileBytes, engine2d::DownloadCache::shared().maxBytes() / kCacheShare);
}

PieceDataLoader::~PieceDataLoader()
{
    cancel();
}

bool PieceDataLoader::checkDataExistAtLocal()
{
    std::string path = engine2d::HttpClient::cachedPath(m_targetURL);
    // An empty path means no cached copy; a flag already true stays true.
    if (!path.empty()) {
        m_localPath = std::move(path);
        setDataExistAtLocal();
    }
    return m_dataExistAtLocal;
}

void PieceDataLoader::load(std::uint64_t allowance)
{
    if (checkDataExistAtLocal()) {
        return;
    }
    m_requestErrorCount = 0;
    // An allowance of 10 MB stays 10 MB; one above fetchLimit() is cut down to it.
    m_allowance = std::min(allowance, fetchLimit());
    m_fetchedBytes = 0;
    m_earlierFailure.clear();
    start(engine2d::HttpCacheStorage::Permanent);
}

void PieceDataLoader::reload()
{
    start(engine2d::HttpCacheStorage::Session);
}

const std::string& PieceDataLoader::localPath()
{
    // Filled lazily when the copy is known to exist but its path was never recorded.
    if (m_localPath.empty() && m_dataExistAtLocal) {
        m_localPath = engine2d::HttpClient::cachedPath(m_targetURL);
    }
    return m_localPath;
}

void PieceDataLoader::addObserver(PieceDataLoaderObserver* observer) { m_observers.add(observer); }

void PieceDataLoader::removeObserver(PieceDataLoaderObserver* observer) { m_observers.remove(observer); }

void PieceDataLoader::start(engine2d::HttpCacheStorage storage)
{
    // Any attempt in flight is cancelled first, its bytes added to m_fetchedBytes before the bound
    // below is worked out.
    cancel();
    m_failed = false;
    m_refusedForAllowance = false;
    engine2d::HttpRequest request;
    request.url = m_targetURL;
    request.cache = storage;
    // Pictures and videos, kept as files rather than parsed; a repeat gets
    // what the failed attempts left.
    m_attemptBound = m_allowance - std::min(m_fetchedBytes, m_allowance);
    request.maxBytes = static_cast<std::size_t>(m_attemptBound);
    m_httpRequest = engine2d::HttpClient::start(
        std::move(request), [this](const engine2d::HttpResponse& response) { requestFinished(response); });
}

void PieceDataLoader::requestFinished(const engine2d::HttpResponse& response)
{
    // Reset first, so isDownloading() is false while observers are told and a repeat can start.
    m_httpRequest.reset();
    m_fetchedBytes += response.receivedBytes;
    if (!response.completed) {
        requestFailed(response.error.description, response.error.code == engine2d::HttpError::kTooLarge);
        return;
    }
    if (response.status < 200 || response.status > 299) {
        requestFailed("status " + std::to_string(response.status), false);
        return;
    }
    if (response.cachePath.empty()) {
        requestFailed("the download cache did not keep the reply", false);
        return;
    }
    m_localPath = response.cachePath;
    setDataExistAtLocal();
}

void PieceDataLoader::requestFailed(std::string why, bool tooLarge)
{
    // Size refusals never repeat; other failures repeat up to kMaxRepeats times while bytes
    // remain, keeping this reason for the final message.
    if (!tooLarge && m_requestErrorCount < kMaxRepeats && m_fetchedBytes < m_allowance) {
        ++m_requestErrorCount;
        m_earlierFailure = why;
        reload();
        return;
    }
    m_failed = true;
    m_refusedForAllowance = tooLarge;
    // Refused while it had all any file may have: any later attempt would be.
    const bool refusedForSize = tooLarge && m_attemptBound == fetchLimit();
    if (tooLarge && !refusedForSize) {
        // Refused by what earlier attempts, cut short, left of the bound (or
        // by a smaller allowance): the file is not known to be too large.
        why = (m_earlierFailure.empty() ? why : m_earlierFailure) + "; only " + std::to_string(m_attemptBound)
            + " bytes were left for the " + (m_requestErrorCount ? "repeat" : "download");
    }
    if (refusedForSize) {
        engine2d::report(
            "download of %s refused for its size and not asked again: %s", m_targetURL.c_str(), why.c_str());
    } else {
        engine2d::report("download of %s failed after %u attempts and %llu bytes: %s", m_targetURL.c_str(),
            m_requestErrorCount + 1, static_cast<unsigned long long>(m_fetchedBytes), why.c_str());
    }
    m_observers.notify([this](PieceDataLoaderObserver* observer) { observer->loaderRequestFailed(this); });
}

void PieceDataLoader::cancel()
{
    if (m_httpRequest) {
        // Cancelled, it takes no more: what it took counts as the attempts'
        // that ended do.
        m_httpRequest->cancel();
        // Read after the cancel, so the bytes that arrived before it are counted.
        m_fetchedBytes += m_httpRequest->receivedBytes();
        m_httpRequest.reset();
    }
}

void PieceDataLoader::setDataExistAtLocal()
{
    m_dataExistAtLocal = true;
    m_observers.notify([this](PieceDataLoaderObserver* observer) { observer->loaderDataExistAtLocal(this); });
}
