// A small record store over one SQLite file: one table per entity, every
// value a bound parameter, changes grouped in transactions. SQLite's journal
// makes each transaction all-or-nothing, so a process killed in the middle of
// a save leaves the previous records.
//
// A file that SQLite reports corrupt or not a database is moved aside with
// its journal (FileIO::moveAside) with one line on standard error, and an
// empty store is made in its place: the game starts over rather than stop.
// One that cannot be moved is left as it is, and the open fails.
// Any other failure to open (the file busy in another process, no access, a
// symbolic link under its name, which is never written through) leaves the
// file as it is; the caller tries again later.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class RecordStore {
public:
    // One prepared statement. Parameters and result columns go by name:
    // a parameter written ":name" in the SQL is bound as "name".
    class Statement {
    public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool valid() const { return m_statement != nullptr; }
        Statement& bind(const char* name, int64_t value);
        Statement& bind(const char* name, double value);
        Statement& bind(const char* name, const std::string& text);
        Statement& bindBytes(const char* name, const std::string& bytes);
        Statement& bindNull(const char* name);
        // True while a row is available.
        bool step();
        // True when the statement ran to its end without an error.
        bool run();
        // Prepared, bound and stepped without an error so far.
        bool ok() const { return m_statement && !m_failed; }
        // The current row's columns by name; an absent column reads as null.
        bool hasColumn(const char* name) const { return columnIndex(name) >= 0; }
        bool isNullAt(const char* name) const;
        int64_t integerAt(const char* name) const;
        double realAt(const char* name) const;
        std::string textAt(const char* name) const;
        std::string bytesAt(const char* name) const;

    private:
        // The parameter's number; 0, and the statement failed, when the SQL
        // has no such parameter.
        int parameterIndex(const char* name);
        // Marks the statement failed unless the binding succeeded.
        Statement& bound(int result);
        int columnIndex(const char* name) const;

        sqlite3* m_db;
        sqlite3_stmt* m_statement = nullptr;
        bool m_failed = false;
    };

    enum class OpenResult { Opened, Busy, Failed };

    RecordStore() = default;
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Opens (or makes) the store and runs prepare (the tables and their
    // migration) on it. Busy: another process holds the file (reported);
    // Failed: not even a fresh store could be made there, or the file cannot
    // be opened; lastError says why and the caller reports it.
    OpenResult open(const std::string& path, const std::function<bool(RecordStore&)>& prepare);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const std::string& path() const { return m_path; }

    Statement prepare(const char* sql) { return Statement(m_db, sql); }
    bool execute(const char* sql);
    // The bytes of the text or bytes value in a row's column (the row by its
    // rowid), measured without reading the value; -1 when there is no such
    // value (none stored, a number, no such row or column).
    int64_t storedBytes(const char* table, const char* column, int64_t rowid);
    // The rows the last statement inserted, changed or deleted.
    int changes() const;

    bool inTransaction() const;
    bool begin() { return execute("BEGIN IMMEDIATE"); }
    // On failure the transaction is rolled back; lastError says why.
    bool commit();
    void rollback();
    std::string lastError() const;

private:
    int openFile(const std::function<bool(RecordStore&)>& prepare);
    int checkIntegrity();

    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_lastError;
};
