// A small record store over one SQLite file: one table per entity, every
// value a bound parameter, changes grouped in transactions. SQLite's journal
// makes each transaction all-or-nothing, so a process killed in the middle of
// a save leaves the previous records.
//
// A file that cannot be opened or fails SQLite's integrity check is moved
// aside (".corrupt" with a time stamp) with one line on standard error, and
// an empty store is made in its place: the game starts over rather than stop.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class RecordStore {
public:
    // One prepared statement; parameters are numbered from 1, columns from 0.
    class Statement {
    public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool valid() const { return m_statement != nullptr; }
        Statement& bind(int index, int64_t value);
        Statement& bind(int index, double value);
        Statement& bind(int index, const std::string& text);
        Statement& bindNull(int index);
        // True while a row is available.
        bool step();
        // True when the statement ran to its end without an error.
        bool run();
        int64_t integerAt(int column) const;
        double realAt(int column) const;
        std::string textAt(int column) const;
        bool isNullAt(int column) const;

    private:
        sqlite3* m_db;
        sqlite3_stmt* m_statement = nullptr;
        bool m_failed = false;
    };

    RecordStore() = default;
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Opens (or makes) the store and runs the schema statements; false only
    // when not even a fresh store can be made there.
    bool open(const std::string& path, const char* schema);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const std::string& path() const { return m_path; }

    Statement prepare(const char* sql) { return Statement(m_db, sql); }
    bool execute(const char* sql);

    bool begin() { return execute("BEGIN IMMEDIATE"); }
    bool commit();
    void rollback() { execute("ROLLBACK"); }

private:
    bool openFile(const char* schema);
    bool isSound();
    void moveAside();

    sqlite3* m_db = nullptr;
    std::string m_path;
};
