/*
 * Wraps an SQLite database file for the engine's records: RecordStore owns the connection, and
 * Statement prepares SQL on it, binds named parameters, steps through rows and reads columns by
 * name. open records the path and calls openFile, which refuses links, turns on extended result
 * codes and a two-second busy timeout, runs a quick integrity check, sets full sync and then runs
 * the caller's prepare callback. A busy store is left for a later try; a corrupt one is moved
 * aside with its journal files and opened anew once. Statement failures are sticky: after a failed
 * prepare, bind or step, m_failed stays set and step returns false.
 */
#include "engine2d/platform/RecordStore.h"

#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Extended codes keep the primary code in the low byte, so masking lets every corruption subtype
// count as SQLITE_CORRUPT.
bool isCorruption(int code)
{
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int code)
{
    int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

RecordStore::Statement::Statement(sqlite3* db, const char* sql)
    : m_db(db)
{
    // A null db or failed prepare leaves m_statement null and m_failed set, so later binds, steps
    // and reads do nothing or return defaults.
    if (!db || sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        if (db) {
            engine2d::report("record store statement failed: %s", sqlite3_errmsg(db));
        }
        m_statement = nullptr;
        m_failed = true;
    }
}

// sqlite3_finalize takes null, so a statement that failed to prepare is destroyed without a check.
RecordStore::Statement::~Statement() { sqlite3_finalize(m_statement); }

int RecordStore::Statement::parameterIndex(const char* name)
{
    if (!m_statement) {
        return 0;
    }
    // Names are passed without the colon; only ":name" placeholders are found by this lookup.
    int index = sqlite3_bind_parameter_index(m_statement, (std::string(":") + name).c_str());
    // A missing name fails the whole statement, so a misspelt parameter stops it rather than
    // letting it run with that value left NULL.
    if (index == 0) {
        engine2d::report("record store statement has no parameter :%s", name);
        m_failed = true;
    }
    return index;
}

RecordStore::Statement& RecordStore::Statement::bound(int result)
{
    if (result != SQLITE_OK) {
        m_failed = true;
    }
    return *this;
}

RecordStore::Statement& RecordStore::Statement::bind(const char* name, int64_t value)
{
    int index = parameterIndex(name);
    return index ? bound(sqlite3_bind_int64(m_statement, index, value)) : *this;
}

RecordStore::Statement& RecordStore::Statement::bind(const char* name, double value)
{
    int index = parameterIndex(name);
    return index ? bound(sqlite3_bind_double(m_statement, index, value)) : *this;
}

RecordStore::Statement& RecordStore::Statement::bind(const char* name, const std::string& text)
{
    int index = parameterIndex(name);
    int size = static_cast<int>(text.size());
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before step; the
    // explicit size keeps embedded NUL bytes.
    return index ? bound(sqlite3_bind_text(m_statement, index, text.data(), size, SQLITE_TRANSIENT)) : *this;
}

RecordStore::Statement& RecordStore::Statement::bindBytes(const char* name, const std::string& bytes)
{
    int index = parameterIndex(name);
    int size = static_cast<int>(bytes.size());
    return index ? bound(sqlite3_bind_blob(m_statement, index, bytes.data(), size, SQLITE_TRANSIENT)) : *this;
}

RecordStore::Statement& RecordStore::Statement::bindNull(const char* name)
{
    int index = parameterIndex(name);
    return index ? bound(sqlite3_bind_null(m_statement, index)) : *this;
}

bool RecordStore::Statement::step()
{
    // Once failed, the statement never steps again; a new Statement is needed.
    if (!m_statement || m_failed) {
        return false;
    }
    int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    // SQLITE_DONE ends the rows quietly; any other code, such as BUSY after the timeout, is
    // reported and marks failure.
    if (result != SQLITE_DONE) {
        engine2d::report("record store step failed: %s", sqlite3_errmsg(m_db));
        m_failed = true;
    }
    return false;
}

bool RecordStore::Statement::run()
{
    // Drains and ignores every row, for statements run only for their effect.
    while (step()) { }
    return ok();
}

int RecordStore::Statement::columnIndex(const char* name) const
{
    if (!m_statement) {
        return -1;
    }
    int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        // Case-insensitive and first match wins; an unknown name gives -1, and the readers then
        // return 0, 0.0, an empty string or NULL, the same as a stored value of that kind.
        if (sqlite3_stricmp(sqlite3_column_name(m_statement, i), name) == 0) {
            return i;
        }
    }
    return -1;
}

bool RecordStore::Statement::isNullAt(const char* name) const
{
    int column = columnIndex(name);
    return column < 0 || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

int64_t RecordStore::Statement::integerAt(const char* name) const
{
    int column = columnIndex(name);
    return column < 0 ? 0 : sqlite3_column_int64(m_statement, column);
}

double RecordStore::Statement::realAt(const char* name) const
{
    int column = columnIndex(name);
    return column < 0 ? 0.0 : sqlite3_column_double(m_statement, column);
}

std::string RecordStore::Statement::textAt(const char* name) const
{
    int column = columnIndex(name);
    // A NULL column gives a null pointer, so NULL and "" both read as an empty string; the length
    // is asked after the text so it is the UTF-8 length.
    const unsigned char* text = column < 0 ? nullptr : sqlite3_column_text(m_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_statement, column))
                : std::string();
}

std::string RecordStore::Statement::bytesAt(const char* name) const
{
    int column = columnIndex(name);
    // An empty blob also comes back as a null pointer, so it reads the same as NULL.
    const void* bytes = column < 0 ? nullptr : sqlite3_column_blob(m_statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), sqlite3_column_bytes(m_statement, column))
                 : std::string();
}

RecordStore::~RecordStore() { close(); }

void RecordStore::close()
{
    if (m_db) {
        sqlite3_close(m_db);
    }
    // Clearing m_db makes close repeatable, so the destructor after an explicit close does
    // nothing.
    m_db = nullptr;
}

bool RecordStore::execute(const char* sql)
{
    if (!m_db) {
        return false;
    }
    char* error = nullptr;
    // sqlite3_exec runs each statement in sql in turn and stops at the first error, whose message
    // is reported and then freed.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK) {
        return true;
    }
    engine2d::report("record store: %s", error ? error : "failed");
    sqlite3_free(error);
    return false;
}

int64_t RecordStore::storedBytes(const char* table, const char* column, int64_t rowid)
{
    // A blob handle (it opens texts too) knows the value's size from the
    // row's header, before a byte of the value is read.
    sqlite3_blob* blob = nullptr;
    // Opened read-only (flag 0); a missing row or column, or a closed store, gives -1.
    if (!m_db || sqlite3_blob_open(m_db, "main", table, column, rowid, 0, &blob) != SQLITE_OK) {
        // Closing a null handle is harmless, so this is safe when the open failed before making
        // one.
        sqlite3_blob_close(blob);
        return -1;
    }
    const int64_t bytes = sqlite3_blob_bytes(blob);
    sqlite3_blob_close(blob);
    return bytes;
}

int RecordStore::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

// Autocommit is off only while a BEGIN has not yet been ended by COMMIT or ROLLBACK.
bool RecordStore::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

bool RecordStore::commit()
{
    if (!m_db) {
        return false;
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    // The message is captured before rollback, which would replace the connection's error text;
    // the rollback then ends the transaction so the connection is not left inside it.
    m_lastError = std::string(sqlite3_errmsg(m_db)) + ", " + sqlite3_errstr(sqlite3_extended_errcode(m_db));
    rollback();
    return false;
}

void RecordStore::rollback()
{
    // Guarded so that rolling back with no open transaction raises no error.
    if (inTransaction()) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::string RecordStore::lastError() const { return m_lastError; }

RecordStore::OpenResult RecordStore::open(
    const std::string& path, const std::function<bool(RecordStore&)>& prepare)
{
    close();
    m_path = path;
    int code = openFile(prepare);
    if (code == SQLITE_OK) {
        return OpenResult::Opened;
    }
    std::string reason = sqlite3_errstr(code);
    close();
    // A busy store is not touched and m_lastError is not set.
    if (isBusy(code)) {
        engine2d::report(
            "record store %s is in use elsewhere; it is left as it is and tried again later", path.c_str());
        return OpenResult::Busy;
    }
    if (!isCorruption(code)) {
        m_lastError = reason;
        return OpenResult::Failed;
    }
    // Its journal goes with it under the same number: left behind, it would
    // be taken for the new store's own.
    const std::string aside = engine2d::FileIO::moveAside(path, { "-journal", "-wal", "-shm" });
    // An empty name means the move failed, and errno is read at once for the cause.
    if (aside.empty()) {
        m_lastError = std::string("it cannot be read nor moved aside, ") + std::strerror(errno);
        engine2d::report("record store %s: %s; it is left as it is", path.c_str(), m_lastError.c_str());
        return OpenResult::Failed;
    }
    engine2d::report("record store %s cannot be read; it is moved aside to %s and a new one made", path.c_str(),
        aside.c_str());
    // Only one retry: if the fresh store also fails, open answers Failed.
    code = openFile(prepare);
    if (code == SQLITE_OK) {
        return OpenResult::Opened;
    }
    m_lastError = sqlite3_errstr(code);
    close();
    return OpenResult::Failed;
}

int RecordStore::openFile(const std::function<bool(RecordStore&)>& prepare)
{
    // A link under the store's name is never written through: it may lead
    // out of the application's folders.
    int code = sqlite3_open_v2(
        m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Waits up to 2000 ms on a lock held elsewhere before giving BUSY, which open turns into
    // OpenResult::Busy.
    sqlite3_busy_timeout(m_db, 2000);
    // Checked before prepare so a damaged file is caught before the caller builds its tables in
    // it.
    code = checkIntegrity();
    if (code != SQLITE_OK) {
        return code;
    }
    // FULL syncs at each commit so a committed record survives a power loss.
    if (sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return sqlite3_extended_errcode(m_db);
    }
    if (!prepare(*this)) {
        code = sqlite3_extended_errcode(m_db);
        // prepare may fail without leaving an SQLite error; SQLITE_ERROR keeps that from reading
        // as OK, and open then answers Failed without moving the file.
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    }
    return SQLITE_OK;
}

int RecordStore::checkIntegrity()
{
    // Asked directly: a file that is no store at all is the caller's one
    // line to report, not a statement failure of its own.
    sqlite3_stmt* check = nullptr;
    // quick_check's first row is "ok" when nothing is wrong; any other text describes damage and
    // is mapped to SQLITE_CORRUPT so open moves the store aside.
    int code = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        if (code == SQLITE_ROW) {
            code = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok"
                ? SQLITE_OK
                : SQLITE_CORRUPT;
        }
    }
    if (code != SQLITE_OK && code != SQLITE_CORRUPT) {
        // Other codes are swapped for the connection's extended code, so a file that is no
        // database reaches isCorruption as NOTADB and a lock reaches isBusy.
        code = sqlite3_extended_errcode(m_db);
    }
    sqlite3_finalize(check);
    return code;
}
