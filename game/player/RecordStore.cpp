/*
 * Wraps the SQLite C API. Statement owns one prepared statement and keeps the first failure of
 * preparing, binding or stepping; after that it runs nothing, and its readers answer zero or
 * empty. RecordStore owns the connection. open checks the file and, when it cannot be opened or
 * checked, renames it and its companion files aside and builds a fresh one. begin, commit and
 * rollback bracket writes in one transaction.
 */
#include "game/player/RecordStore.h"

#include "engine2d/platform/Report.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <string_view>

RecordStore::Statement::Statement(sqlite3* db, const char* sql)
    : m_db(db)
{
    // Without a connection nothing is reported, but either way the statement is marked failed, so
    // bind and step then do nothing.
    if (!db || sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        if (db)
            engine2d::report("record store statement failed: %s", sqlite3_errmsg(db));
        m_statement = nullptr;
        m_failed = true;
    }
}

RecordStore::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

RecordStore::Statement& RecordStore::Statement::bind(int index, int64_t value)
{
    if (m_statement && sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

RecordStore::Statement& RecordStore::Statement::bind(int index, double value)
{
    if (m_statement && sqlite3_bind_double(m_statement, index, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

RecordStore::Statement& RecordStore::Statement::bind(int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before step.
    if (m_statement
        && sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_failed = true;
    return *this;
}

RecordStore::Statement& RecordStore::Statement::bindNull(int index)
{
    if (m_statement && sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        m_failed = true;
    return *this;
}

bool RecordStore::Statement::step()
{
    // A failed prepare or bind stops the statement here, so a half-bound statement never runs.
    if (!m_statement || m_failed)
        return false;
    int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end, not a failure; any other code is reported once and the
    // failure sticks.
    if (result != SQLITE_DONE) {
        engine2d::report("record store step failed: %s", sqlite3_errmsg(m_db));
        m_failed = true;
    }
    return false;
}

bool RecordStore::Statement::run()
{
    // Rows are stepped past and discarded; run suits statements whose only result is success.
    while (step()) {
    }
    return m_statement && !m_failed;
}

int64_t RecordStore::Statement::integerAt(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : 0;
}

double RecordStore::Statement::realAt(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : 0.0;
}

std::string RecordStore::Statement::textAt(int column) const
{
    if (!m_statement)
        return {};
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    // The length comes from sqlite3_column_bytes, called after the text, so embedded NUL bytes are
    // kept.
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_statement, column))
                : std::string();
}

bool RecordStore::Statement::isNullAt(int column) const
{
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

RecordStore::~RecordStore()
{
    close();
}

void RecordStore::close()
{
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

bool RecordStore::execute(const char* sql)
{
    if (!m_db)
        return false;
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    engine2d::report("record store: %s", error ? error : "failed");
    sqlite3_free(error);
    return false;
}

bool RecordStore::commit()
{
    if (execute("COMMIT"))
        return true;
    // A failed COMMIT is followed by ROLLBACK, so the connection is not left inside the
    // transaction that begin started.
    rollback();
    return false;
}

bool RecordStore::open(const std::string& path, const char* schema)
{
    close();
    m_path = path;
    if (openFile(schema))
        return true;
    engine2d::report("record store %s cannot be read; it is moved aside and a new one made",
                 path.c_str());
    // The failed attempt's handle is closed before the rename, since sqlite3_open_v2 can leave a
    // handle even when it fails.
    close();
    moveAside();
    if (openFile(schema))
        return true;
    close();
    engine2d::report("record store %s cannot be made", path.c_str());
    return false;
}

bool RecordStore::openFile(const char* schema)
{
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    // Waits up to two seconds for a lock held by another connection before an operation reports
    // busy.
    sqlite3_busy_timeout(m_db, 2000);
    return isSound() && execute("PRAGMA synchronous=FULL") && execute(schema);
}

bool RecordStore::isSound()
{
    // Asked directly: a file that is no store at all is the caller's one
    // line to report, not a statement failure of its own.
    sqlite3_stmt* check = nullptr;
    // A sound database answers with a single row reading "ok"; a file that is no database fails at
    // prepare or at step.
    bool sound = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW
        && std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    return sound;
}

void RecordStore::moveAside()
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".corrupt-%lld", static_cast<long long>(std::time(nullptr)));
    std::string aside = m_path + stamp;
    std::rename(m_path.c_str(), aside.c_str());
    // The journal and WAL files move with it, so the new store does not start beside the old
    // file's leftovers.
    for (const char* companion : {"-journal", "-wal", "-shm"})
        std::rename((m_path + companion).c_str(), (aside + companion).c_str());
}
