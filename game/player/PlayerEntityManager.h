// The "PlayerEntity" records of the player store: their table and the SQL
// that reads and writes one record, all made from the record's description.
// Records are found by the install identifier, always as a bound parameter.
#pragma once

#include "game/player/PlayerRecord.h"
#include "engine2d/platform/RecordStore.h"

#include <optional>
#include <string>

class PlayerEntityManager {
public:
    enum class Fetch { Found, Absent, Failed };

    // Makes the table, or brings an older one up to the description: adds
    // the missing columns with their defaults and keeps every stored value;
    // then records the schema version. False when that failed.
    static bool prepareTable(RecordStore& store);

    static bool isUserExist(RecordStore& store, const std::string& userId);
    // The stored columns of the record into the given one; a column the store
    // lacks keeps the record's value. A value past its field's bound is left
    // in the store unread, with one line, and comes as none.
    static Fetch fetchRecord(RecordStore& store, const std::string& userId, PlayerRecord& record);
    // The money of the stored record as a load takes it (checked against its
    // check value), read alone; none when there is no record to read.
    static std::optional<int> storedMoney(RecordStore& store, const std::string& userId);
    // Writes every column of the record under the id, making the row when
    // there is none; an existing row is only replaced when asked. Part of the
    // caller's transaction.
    static bool writeRecord(
        RecordStore& store, const std::string& userId, const PlayerRecord& record, bool replace);
    // The record of a new player under the id, unless one exists; committed
    // at once. The id becomes the setting "playerID".
    static bool insertNewRecord(RecordStore& store, const std::string& userId, const PlayerRecord& start);
};
