// The offline queue's store: "record.db" in the Documents folder, one table
// of EventRecord rows. Every value travels as a bound parameter. Each
// operation opens the file (making it and the table when missing), runs one
// statement and closes it again, so it sees every earlier operation's result;
// a failure is one line on the log and the operation's failure value. A
// corrupt file is moved aside and a fresh one made.
#pragma once

#include "sdk/common/EventRecord.h"

#include <cstdint>
#include <optional>
#include <string>

class RecordStore;

class SSSqliteManager {
public:
    static constexpr const char* kFileName = "record.db";

    static SSSqliteManager& shareSqliteManager();

    // Opens the store and makes the table when missing.
    bool Create();
    // The new row's id, 0 on failure.
    std::int64_t Insert(const std::string& url, const std::string& postData);
    // The row with the smallest id other than the given one.
    std::optional<EventRecord> SelectBut(std::int64_t id);
    bool Delete(std::int64_t id);
    // Rows stored, 0 on failure.
    std::uint32_t getCount();
    bool Update(std::int64_t id, const std::string& url);

    // The store's path (in the current Documents folder).
    static std::string path();

private:
    // Opens the store into the caller's handle; false (reported) on failure.
    bool open(RecordStore& store);
};
