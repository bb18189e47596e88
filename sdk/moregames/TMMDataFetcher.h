// The more-games store: "TMMoreGame.sqlite" in the Documents folder, with the
// listed games, the publisher record and the install rewards. The records
// live in memory as the store's context: fetches read the context, inserts
// and deletions change it, and saveAllData writes every change in one
// transaction with every value bound.
//
// A store file that is corrupt is moved aside and a fresh one made; one that
// cannot be opened at all leaves the library working on the context alone for
// this run (one line on the log), so play goes on either way.
#pragma once

#include "sdk/moregames/TMMAdObject.h"
#include "sdk/moregames/TMMPublisher.h"
#include "sdk/moregames/TMMRewardRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RecordStore;

class TMMDataFetcher {
public:
    static constexpr const char* kFileName = "TMMoreGame.sqlite";

    // Made, and the store opened, on first use.
    static TMMDataFetcher& sharedFetcher();
    // Forgets the shared instance without saving; the next use reads the
    // store again.
    static void purgeShared();

    static std::string applicationDocumentsDirectory();
    static std::string storePath();

    // Whether the records reach the file.
    bool isPersistent() const;

    // The listed games by sort_index ascending.
    std::vector<std::shared_ptr<TMMAdObject>> fetchAds() const;
    // In the order they were made; the library uses the last.
    std::vector<std::shared_ptr<TMMPublisher>> fetchPublishers() const;
    std::vector<std::shared_ptr<TMMRewardRecord>> fetchRewardRecords(
        const std::function<bool(const TMMRewardRecord&)>& predicate) const;

    std::shared_ptr<TMMAdObject> insertAd();
    std::shared_ptr<TMMPublisher> insertPublisher();
    std::shared_ptr<TMMRewardRecord> insertRewardRecord();
    void deleteAd(const std::shared_ptr<TMMAdObject>& ad);

    // Writes the context; on failure one line on the log and the context
    // stays as it is.
    bool saveAllData();

    ~TMMDataFetcher();
    TMMDataFetcher(const TMMDataFetcher&) = delete;
    TMMDataFetcher& operator=(const TMMDataFetcher&) = delete;

private:
    TMMDataFetcher();
    void open();
    void load();

    std::unique_ptr<RecordStore> m_store;
    std::vector<std::shared_ptr<TMMAdObject>> m_ads;
    std::vector<std::shared_ptr<TMMPublisher>> m_publishers;
    std::vector<std::shared_ptr<TMMRewardRecord>> m_rewardRecords;
    std::vector<std::int64_t> m_deletedAdRows;
};
