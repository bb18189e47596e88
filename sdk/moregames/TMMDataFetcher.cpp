/*
 * Keeps the more-games records in three vectors that mirror three SQLite tables and writes them
 * back on demand. The constructor opens the store and loads every row, but only when the store
 * opened. After that, fetches and inserts touch memory only. A zero m_rowId marks an object the
 * file has not seen: runRow turns it into an insert and records the new id, and deleteAd queues
 * only nonzero ids for removal. saveAllData applies the queued deletions, then writes every ad,
 * publisher and record inside one transaction, and returns the assigned ids to zero if anything
 * fails.
 */
#include "sdk/moregames/TMMDataFetcher.h"

#include "sdk/common/LibraryStore.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/RecordStore.h"
#include "engine2d/platform/Report.h"

#include <algorithm>

namespace {

// One slot shared by sharedFetcher and purgeShared, so after a purge the next sharedFetcher builds
// a fresh instance and reads the file again.
TMMDataFetcher*& theFetcher()
{
    static TMMDataFetcher* fetcher = nullptr;
    return fetcher;
}

// Each statement is guarded with if not exists, so running them against a file that already has
// the tables changes nothing.
constexpr const char* kCreateTables[] = {
    "create table if not exists TMMAdObject(id INTEGER PRIMARY KEY AUTOINCREMENT, app_id TEXT, app_name "
    "TEXT, "
    "app_description TEXT, app_link TEXT, image_url TEXT, icon_image BLOB, sort_index INTEGER, rate REAL, "
    "rewardcoins REAL, price REAL, currency INTEGER, displayed TEXT, clicked TEXT)",
    "create table if not exists TMMPublisher(id INTEGER PRIMARY KEY AUTOINCREMENT, appid TEXT, incentive "
    "INTEGER, "
    "currencyname TEXT, currencyrate REAL, platformstatus INTEGER)",
    "create table if not exists TMMRewardRecord(id INTEGER PRIMARY KEY AUTOINCREMENT, appid TEXT, "
    "rewardcount INTEGER, rewarded INTEGER, synchronized INTEGER, sign TEXT)",
};

bool createTables(RecordStore& store)
{
    // std::all_of stops at the first statement that fails and reports false, leaving the later
    // tables unmade.
    return std::all_of(std::begin(kCreateTables), std::end(kCreateTables),
        [&store](const char* sql) { return store.execute(sql); });
}

std::int64_t lastRowId(RecordStore& store)
{
    RecordStore::Statement last = store.prepare("select last_insert_rowid() as id");
    // Gives 0 when the query yields no row, the same value that marks an object as never stored.
    return last.step() ? last.integerAt("id") : 0;
}

} // namespace

TMMDataFetcher& TMMDataFetcher::sharedFetcher()
{
    if (!theFetcher()) {
        theFetcher() = new TMMDataFetcher();
    }
    return *theFetcher();
}

void TMMDataFetcher::purgeShared()
{
    delete theFetcher();
    theFetcher() = nullptr;
}

std::string TMMDataFetcher::applicationDocumentsDirectory() { return engine2d::AppFolders::documents(); }

std::string TMMDataFetcher::storePath() { return applicationDocumentsDirectory() + "/" + kFileName; }

TMMDataFetcher::TMMDataFetcher()
    : m_store(std::make_unique<RecordStore>())
{
    open();
    // load runs only after open succeeded; otherwise the vectors start empty and this run works
    // from memory.
    if (isPersistent()) {
        load();
    }
}

TMMDataFetcher::~TMMDataFetcher() = default;

bool TMMDataFetcher::isPersistent() const { return m_store->isOpen(); }

void TMMDataFetcher::open()
{
    // Without a store the list is kept in memory for this run.
    openLibraryStore(*m_store, storePath(), createTables, "more games");
}

// Rebuilds the context from the three tables in id order, so each vector keeps creation order and
// the last publisher is the newest row.
void TMMDataFetcher::load()
{
    RecordStore::Statement ads = m_store->prepare("select * from TMMAdObject order by id");
    while (ads.step()) {
        auto ad = std::make_shared<TMMAdObject>();
        ad->m_rowId = ads.integerAt("id");
        ad->app_id = ads.textAt("app_id");
        ad->app_name = ads.textAt("app_name");
        ad->app_description = ads.textAt("app_description");
        ad->app_link = ads.textAt("app_link");
        ad->m_imageUrl = ads.textAt("image_url");
        if (!ads.isNullAt("icon_image")) {
            // imageWithData returns null for bytes it rejects, so an ad can load with a stored
            // blob and still have no icon.
            ad->m_icon = TMMImage::imageWithData(ads.bytesAt("icon_image"));
        }
        ad->sort_index = ads.integerAt("sort_index");
        ad->rate = ads.realAt("rate");
        ad->rewardcoins = ads.realAt("rewardcoins");
        ad->price = ads.realAt("price");
        ad->currency = ads.integerAt("currency");
        ad->displayed = ads.textAt("displayed");
        ad->clicked = ads.textAt("clicked");
        m_ads.push_back(std::move(ad));
    }
    RecordStore::Statement publishers = m_store->prepare("select * from TMMPublisher order by id");
    while (publishers.step()) {
        auto publisher = std::make_shared<TMMPublisher>();
        publisher->m_rowId = publishers.integerAt("id");
        publisher->appid = publishers.textAt("appid");
        publisher->incentive = publishers.integerAt("incentive");
        publisher->currencyname = publishers.textAt("currencyname");
        publisher->currencyrate = publishers.realAt("currencyrate");
        // Flags are stored as integers; any nonzero value reads as true.
        publisher->platformstatus = publishers.integerAt("platformstatus") != 0;
        m_publishers.push_back(std::move(publisher));
    }
    RecordStore::Statement records = m_store->prepare("select * from TMMRewardRecord order by id");
    while (records.step()) {
        auto record = std::make_shared<TMMRewardRecord>();
        record->m_rowId = records.integerAt("id");
        record->appid = records.textAt("appid");
        record->rewardcount = records.integerAt("rewardcount");
        record->rewarded = records.integerAt("rewarded") != 0;
        record->synchronized = records.integerAt("synchronized") != 0;
        record->sign = records.textAt("sign");
        m_rewardRecords.push_back(std::move(record));
    }
}

std::vector<std::shared_ptr<TMMAdObject>> TMMDataFetcher::fetchAds() const
{
    std::vector<std::shared_ptr<TMMAdObject>> ads = m_ads;
    // Sorts a copy, so the context itself stays in id order. stable_sort keeps equal sort_index
    // values in that order: ids 1, 2, 3 with indices 2, 1, 1 come out as 2, 3, 1.
    std::stable_sort(
        ads.begin(), ads.end(), [](const auto& a, const auto& b) { return a->sort_index < b->sort_index; });
    return ads;
}

std::vector<std::shared_ptr<TMMPublisher>> TMMDataFetcher::fetchPublishers() const { return m_publishers; }

// The predicate runs once per record in creation order. The result shares the record objects, so
// edits made through it are written by the next saveAllData.
std::vector<std::shared_ptr<TMMRewardRecord>> TMMDataFetcher::fetchRewardRecords(
    const std::function<bool(const TMMRewardRecord&)>& predicate) const
{
    std::vector<std::shared_ptr<TMMRewardRecord>> records;
    std::copy_if(m_rewardRecords.begin(), m_rewardRecords.end(), std::back_inserter(records),
        [&predicate](const auto& record) { return predicate(*record); });
    return records;
}

std::shared_ptr<TMMAdObject> TMMDataFetcher::insertAd()
{
    // emplace_back returns the stored pointer; the object exists only in memory until saveAllData
    // writes it.
    return m_ads.emplace_back(std::make_shared<TMMAdObject>());
}

std::shared_ptr<TMMPublisher> TMMDataFetcher::insertPublisher()
{
    return m_publishers.emplace_back(std::make_shared<TMMPublisher>());
}

std::shared_ptr<TMMRewardRecord> TMMDataFetcher::insertRewardRecord()
{
    return m_rewardRecords.emplace_back(std::make_shared<TMMRewardRecord>());
}

void TMMDataFetcher::deleteAd(const std::shared_ptr<TMMAdObject>& ad)
{
    // Matched by pointer identity, not content; an ad that is not in the context is ignored.
    auto found = std::find(m_ads.begin(), m_ads.end(), ad);
    if (found == m_ads.end()) {
        return;
    }
    // A zero id was never written, so only stored rows are queued. The file row is removed at the
    // next save, before the remaining ads are written.
    if (ad->m_rowId != 0) {
        m_deletedAdRows.push_back(ad->m_rowId);
    }
    m_ads.erase(found);
}

// Runs an insert or update for one object. A nonzero rowId is bound as :id for the update's where
// clause; the insert text has no :id, so the bind is skipped.
bool TMMDataFetcher::runRow(RecordStore::Statement& statement, std::int64_t& rowId, NewRows& newRows)
{
    if (rowId != 0) {
        statement.bind("id", rowId);
    }
    if (!statement.run()) {
        return false;
    }
    // After an insert the new id goes into the object, and the field's address is kept in newRows
    // so saveAllData can reset it to 0 if the transaction rolls back.
    if (rowId == 0) {
        rowId = lastRowId(*m_store);
        newRows.push_back(&rowId);
    }
    return true;
}

bool TMMDataFetcher::writeAd(TMMAdObject& ad, NewRows& newRows)
{
    // Taken before runRow, which replaces a zero id with the new one.
    const bool isNew = ad.m_rowId == 0;
    RecordStore::Statement statement
        = m_store->prepare(isNew ? "insert into TMMAdObject(app_id, app_name, app_description, app_link, "
                                   "image_url, sort_index, rate, "
                                   "rewardcoins, price, currency, displayed, clicked) values(:app_id, "
                                   ":app_name, :app_description, "
                                   ":app_link, :image_url, :sort_index, :rate, :rewardcoins, :price, "
                                   ":currency, :displayed, :clicked)"
                                 : "update TMMAdObject set app_id = :app_id, app_name = :app_name, "
                                   "app_description = :app_description, "
                                   "app_link = :app_link, image_url = :image_url, sort_index = :sort_index, "
                                   "rate = :rate, rewardcoins = "
                                   ":rewardcoins, price = :price, currency = :currency, displayed = "
                                   ":displayed, clicked = :clicked "
                                   "where id = :id");
    statement.bind("app_id", ad.app_id)
        .bind("app_name", ad.app_name)
        .bind("app_description", ad.app_description)
        .bind("app_link", ad.app_link)
        .bind("image_url", ad.m_imageUrl)
        .bind("sort_index", ad.sort_index)
        .bind("rate", ad.rate)
        .bind("rewardcoins", ad.rewardcoins)
        .bind("price", ad.price)
        .bind("currency", ad.currency)
        .bind("displayed", ad.displayed)
        .bind("clicked", ad.clicked);
    if (!runRow(statement, ad.m_rowId, newRows)) {
        return false;
    }
    // The icon blob is written only when it changed, or when a new ad already has one. Otherwise
    // the column keeps its value, which is NULL after a fresh insert because the insert omits that
    // column.
    if (!ad.m_iconChanged && !(isNew && ad.m_icon)) {
        return true;
    }
    RecordStore::Statement icon
        = m_store->prepare("update TMMAdObject set icon_image = :icon where id = :id");
    if (ad.m_icon) {
        icon.bindBytes("icon", ad.m_icon->data());
    } else {
        // A cleared icon writes NULL, which load reads back as no icon.
        icon.bindNull("icon");
    }
    return icon.bind("id", ad.m_rowId).run();
}

bool TMMDataFetcher::writePublisher(TMMPublisher& publisher, NewRows& newRows)
{
    RecordStore::Statement statement = m_store->prepare(publisher.m_rowId == 0
            ? "insert into TMMPublisher(appid, incentive, currencyname, currencyrate, platformstatus) "
              "values(:appid, :incentive, :currencyname, :currencyrate, :platformstatus)"
            : "update TMMPublisher set appid = :appid, incentive = :incentive, currencyname = :currencyname, "
              "currencyrate = :currencyrate, platformstatus = :platformstatus where id = :id");
    statement.bind("appid", publisher.appid)
        .bind("incentive", publisher.incentive)
        .bind("currencyname", publisher.currencyname)
        .bind("currencyrate", publisher.currencyrate)
        .bind("platformstatus", std::int64_t { publisher.platformstatus });
    return runRow(statement, publisher.m_rowId, newRows);
}

bool TMMDataFetcher::writeRewardRecord(TMMRewardRecord& record, NewRows& newRows)
{
    RecordStore::Statement statement = m_store->prepare(record.m_rowId == 0
            ? "insert into TMMRewardRecord(appid, rewardcount, rewarded, synchronized, sign) "
              "values(:appid, :rewardcount, :rewarded, :synchronized, :sign)"
            : "update TMMRewardRecord set appid = :appid, rewardcount = :rewardcount, rewarded = :rewarded, "
              "synchronized = :synchronized, sign = :sign where id = :id");
    statement.bind("appid", record.appid)
        .bind("rewardcount", record.rewardcount)
        .bind("rewarded", std::int64_t { record.rewarded })
        .bind("synchronized", std::int64_t { record.synchronized })
        .bind("sign", record.sign);
    return runRow(statement, record.m_rowId, newRows);
}

bool TMMDataFetcher::saveAllData()
{
    // Returns false at once, without logging, when the store is not open.
    if (!isPersistent()) {
        return false;
    }
    NewRows newRows;
    auto write = [&]() {
        // Deletions run first within the transaction. Any failure ends the lambda, and each all_of
        // stops the writes at the first object that fails.
        for (std::int64_t id : m_deletedAdRows) {
            if (!m_store->prepare("delete from TMMAdObject where id = :id").bind("id", id).run()) {
                return false;
            }
        }
        return std::all_of(m_ads.begin(), m_ads.end(), [&](const auto& ad) { return writeAd(*ad, newRows); })
            && std::all_of(m_publishers.begin(), m_publishers.end(),
                [&](const auto& publisher) { return writePublisher(*publisher, newRows); })
            && std::all_of(m_rewardRecords.begin(), m_rewardRecords.end(),
                [&](const auto& record) { return writeRewardRecord(*record, newRows); });
    };
    // begin, the writes and commit are chained, so the first failure skips the rest. State is
    // cleared only after commit succeeds.
    if (m_store->begin() && write() && m_store->commit()) {
        // On failure the deleted ids and icon flags are kept, so the next save retries them.
        m_deletedAdRows.clear();
        for (const std::shared_ptr<TMMAdObject>& ad : m_ads) {
            ad->m_iconChanged = false;
        }
        return true;
    }
    // Example: two new ads are given ids 5 and 6, then a publisher write fails; rollback removes
    // both rows and the loop below returns both ids to 0.
    engine2d::report("more games: Save Failed error %s", m_store->lastError().c_str());
    // begin itself may have failed, so rollback runs only when a transaction is open.
    if (m_store->inTransaction()) {
        m_store->rollback();
    }
    // Rows made in the failed transaction do not exist: their objects are new
    // again for the next save.
    for (std::int64_t* row : newRows) {
        *row = 0;
    }
    return false;
}
