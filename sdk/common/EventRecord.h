// One stored report of the offline queue: a row of the table "EventRecord"
// in "record.db". An empty body means the report goes out as a GET.
#pragma once

#include <cstdint>
#include <string>

struct EventRecord {
    static constexpr const char* kTableName = "EventRecord";

    std::int64_t id = 0;
    std::string url;
    std::string postData;
};
