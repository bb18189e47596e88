// Fetches one file by URL into the HTTP client's download cache and tells
// its observers once a cached copy is on the device; they then open the
// file at localPath(). The loader never reads the file itself.
//
// The first download keeps its reply across launches (revalidated with the
// server only once stale); a repeat after a failure keeps it for this run
// only. A download makes at most four attempts: the first and three
// repeats, one straight after the other. A reply that is not a success
// (status outside 200-299), or one the cache would not keep, counts as a
// failed attempt, so an error page never passes for the file.
//
// The attempts of one download together fetch at most fetchLimit() bytes, or
// the smaller allowance its user gives: each repeat may take only what the
// failed ones left, and a reply refused for its size is never asked again,
// as it would be refused again. A file that can never be had thus costs one
// refused reply, not four. Only a reply refused while the attempt had the
// whole fetchLimit() is refused for its size: one refused because earlier
// attempts, cut short, used up the bound fails as they did.
#pragma once

#include "engine2d/platform/HttpClient.h"

#include "sdk/common/ObserverList.h"

#include <cstdint>
#include <memory>
#include <string>

class PieceDataLoader;

class PieceDataLoaderObserver {
public:
    // dataExistAtLocal was set to true (also when it already was).
    virtual void loaderDataExistAtLocal(PieceDataLoader* loader) = 0;
    // The download failed its last attempt (isFailed()); nothing more is
    // fetched unless load or reload is called again.
    virtual void loaderRequestFailed(PieceDataLoader* /*loader*/) { }

protected:
    ~PieceDataLoaderObserver() = default;
};

class PieceDataLoader {
public:
    static constexpr unsigned kMaxRepeats = 3;

    // The most one download fetches: what any file may have, and no more
    // than a quarter of what the download cache keeps, so that one file
    // never pushes most of the cache out (with the cache's default bound
    // the two are the same).
    static std::uint64_t fetchLimit();
    static constexpr unsigned kCacheShare = 4;

    PieceDataLoader() = default;
    explicit PieceDataLoader(const std::string& url) { initWithURL(url); }
    ~PieceDataLoader();
    PieceDataLoader(const PieceDataLoader&) = delete;
    PieceDataLoader& operator=(const PieceDataLoader&) = delete;

    // Stores the URL; nothing is fetched yet.
    void initWithURL(const std::string& url) { m_targetURL = url; }
    const std::string& targetURL() const { return m_targetURL; }

    // Asks the cache for its copy of the URL; true (and observers told)
    // when there is one.
    bool checkDataExistAtLocal();
    // Tells the observers at once when the cache holds the URL, else starts
    // the download, whose attempts take at most the allowance (and never more
    // than fetchLimit()).
    void load(std::uint64_t allowance = fetchLimit());
    // Drops the download in flight and starts a repeat kept for this run.
    void reload();
    // Drops the download in flight; what it took stays in fetchedBytes().
    void cancel();

    // The cached copy's path; empty before it is known.
    const std::string& localPath();
    bool isDataExistAtLocal() const { return m_dataExistAtLocal; }
    bool isDownloading() const { return m_httpRequest != nullptr; }
    // The last download failed for good; cleared when another starts.
    bool isFailed() const { return m_failed; }
    // It failed as its reply passed what the download was allowed: what any
    // file may have, or the smaller allowance its user gave.
    bool isRefusedForItsAllowance() const { return m_refusedForAllowance; }
    // What the attempts of the last download took off the network, the
    // attempt under way (or cancelled) included.
    std::uint64_t fetchedBytes() const
    {
        return m_fetchedBytes + (m_httpRequest ? m_httpRequest->receivedBytes() : 0);
    }
    unsigned requestErrorCount() const { return m_requestErrorCount; }

    // Not owned; an observer removes itself before it goes.
    void addObserver(PieceDataLoaderObserver* observer);
    void removeObserver(PieceDataLoaderObserver* observer);

private:
    void start(engine2d::HttpCacheStorage storage);
    void requestFinished(const engine2d::HttpResponse& response);
    void requestFailed(std::string why, bool tooLarge);
    void setDataExistAtLocal();

    std::string m_targetURL;
    std::string m_localPath;
    std::shared_ptr<engine2d::HttpTransfer> m_httpRequest;
    bool m_dataExistAtLocal = false;
    bool m_failed = false;
    bool m_refusedForAllowance = false;
    unsigned m_requestErrorCount = 0;
    // What the attempts of the current download may take in all, and what
    // those that ended took.
    std::uint64_t m_allowance = fetchLimit();
    std::uint64_t m_fetchedBytes = 0;
    // What the attempt under way, or the last, may take.
    std::uint64_t m_attemptBound = 0;
    // Why the attempt before the current one failed.
    std::string m_earlierFailure;
    ObserverList<PieceDataLoaderObserver> m_observers;
};
