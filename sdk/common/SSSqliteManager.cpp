/*
 * Implements the offline-report store over a RecordStore handle that each public operation
 * declares on its own stack, so no connection outlives a call. Each operation first calls open,
 * which makes the Documents folder and opens the file at path(). It hands the table statement to
 * store.open as its set-up callback. Only after that does the operation prepare, bind and run its
 * one statement. A failed open or statement ends in 0, nullopt or false, and the caller sees no
 * other error.
 */
#include "sdk/common/SSSqliteManager.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/RecordStore.h"
#include "engine2d/platform/Report.h"

namespace {

// AUTOINCREMENT keeps SQLite from reusing a deleted row's id, so an id the queue still holds can
// never name a newer report.
constexpr const char* kCreateTable
    = "create table if not exists EventRecord(id INTEGER PRIMARY KEY AUTOINCREMENT,url varchar,postData varchar)";

} // namespace

SSSqliteManager& SSSqliteManager::shareSqliteManager()
{
    // The class has no data members, so the single instance only groups the operations; the
    // function-local static is made once, on first call.
    static SSSqliteManager manager;
    return manager;
}

std::string SSSqliteManager::path()
{
    return engine2d::AppFolders::documents() + "/" + kFileName;
}

bool SSSqliteManager::open(RecordStore& store)
{
    // The folder is made first so that opening the store can create its file on a fresh install.
    engine2d::AppFolders::makePath(engine2d::AppFolders::documents());
    RecordStore::OpenResult result
        = store.open(path(), [](RecordStore& opened) { return opened.execute(kCreateTable); });
    // Any result other than Opened makes open return false, but only Failed writes the log line.
    if (result == RecordStore::OpenResult::Failed) {
        engine2d::report("offline ad reports: cannot open %s (%s)", path().c_str(), store.lastError().c_str());
    }
    return result == RecordStore::OpenResult::Opened;
}

bool SSSqliteManager::Create()
{
    RecordStore store;
    return open(store);
}

std::int64_t SSSqliteManager::Insert(const std::string& url, const std::string& postData)
{
    RecordStore store;
    if (!open(store)) {
        // SQLite row ids start at 1 here, so 0 cannot be mistaken for a stored row.
        return 0;
    }
    RecordStore::Statement insert = store.prepare("insert into EventRecord(url,postData) values(:url,:postData)");
    if (!insert.bind("url", url).bind("postData", postData).run()) {
        engine2d::report("offline ad reports: a report could not be stored (%s)", store.lastError().c_str());
        return 0;
    }
    // last_insert_rowid belongs to the connection, so it has to be read on this same handle before
    // it closes.
    RecordStore::Statement last = store.prepare("select last_insert_rowid() as id");
    return last.step() ? last.integerAt("id") : 0;
}

std::optional<EventRecord> SSSqliteManager::SelectBut(std::int64_t id)
{
    RecordStore store;
    if (!open(store)) {
        return std::nullopt;
    }
    RecordStore::Statement select
        = store.prepare("select id,url,postData from EventRecord where id<>:id order by id limit 1");
    if (!select.bind("id", id).step()) {
        return std::nullopt;
    }
    return EventRecord { select.integerAt("id"), select.textAt("url"), select.textAt("postData") };
}

bool SSSqliteManager::Delete(std::int64_t id)
{
    RecordStore store;
    if (!open(store)) {
        return false;
    }
    RecordStore::Statement remove = store.prepare("delete from EventRecord where id=:id");
    if (!remove.bind("id", id).run()) {
        engine2d::report("offline ad reports: a sent report could not be deleted (%s)", store.lastError().c_str());
        return false;
    }
    return true;
}

std::uint32_t SSSqliteManager::getCount()
{
    RecordStore store;
    if (!open(store)) {
        return 0;
    }
    RecordStore::Statement count = store.prepare("select count(id) as rows from EventRecord");
    // id is the primary key and never null, so count(id) counts every row.
    return count.step() ? static_cast<std::uint32_t>(count.integerAt("rows")) : 0;
}

bool SSSqliteManager::Update(std::int64_t id, const std::string& url)
{
    RecordStore store;
    if (!open(store)) {
        return false;
    }
    // Only url changes; postData keeps what Insert stored, which is empty for a session row.
    RecordStore::Statement update = store.prepare("update EventRecord set url=:url where id=:id");
    if (!update.bind("url", url).bind("id", id).run()) {
        engine2d::report("offline ad reports: the session report could not be updated (%s)", store.lastError().c_str());
        return false;
    }
    return true;
}
