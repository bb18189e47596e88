/*
 * Keeps the player's record in one SQL table of a RecordStore, with one column for each
 * PlayerRecord field whose place is not Setting. prepareTable creates the table or adds missing
 * columns inside a transaction and raises the schema version stamp, never lowering it. fetchRecord
 * finds the row by the key field, reads it by rowid and returns oversized values as null;
 * columnValue clamps numbers read back. writeRecord makes sure the row exists, then updates every
 * plain column from the record; insertNewRecord wraps it in a transaction. storedMoney reads just
 * the money and sign columns.
 */
#include "game/player/PlayerEntityManager.h"

#include "engine2d/platform/Report.h"
#include "game/settings/SettingsAPI.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using Field = PlayerRecord::Field;
using Kind = PlayerRecord::Kind;
using Place = PlayerRecord::Place;

namespace {

// Key fields count as columns too.
bool isColumn(const Field& field) { return field.place != Place::Setting; }

const Field& keyField()
{
    for (const Field& field : PlayerRecord::fields()) {
        if (field.place == Place::Key) {
            return field;
        }
    }
    // With no Key field, the first field stands in, so the field list must not be empty.
    return PlayerRecord::fields().front();
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) {
        // Parts are joined with ", ": {"a", "b"} gives "a, b".
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

std::string numberText(double number)
{
    char text[32];
    // Seventeen significant digits bring the same double back when read, so 5 prints as "5" and
    // 0.1 as "0.10000000000000001".
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

// The column as a new table declares it, or as it is added to an older one
// (which cannot add a key).
std::string declaration(const Field& field, bool added)
{
    std::string text = std::string(field.name) + " ";
    switch (field.kind) {
    case Kind::Integer:
        // SQLite adds a NOT NULL column to existing rows only when it has a non-null default,
        // which these numeric columns always give.
        return text + "INTEGER NOT NULL DEFAULT " + numberText(field.defaultNumber);
    case Kind::Real:
        return text + "REAL NOT NULL DEFAULT " + numberText(field.defaultNumber);
    case Kind::Date:
        return text + "INTEGER";
    case Kind::Bytes:
        return text + "BLOB";
    case Kind::Text:
        break;
    }
    // Only a Text key made at creation becomes the primary key.
    return text + (field.place == Place::Key && !added ? "TEXT PRIMARY KEY NOT NULL" : "TEXT");
}

// Stored numbers are held to the ranges the player's values have, so an
// edited or damaged value cannot overflow the arithmetic done on it; dates
// are whole seconds from 1970 on.
int clampedInt(int64_t value, int64_t low)
{
    // Dates use 0 as their floor, so a stored −5 reads as 0 and 5000000000 reads as INT_MAX.
    return static_cast<int>(std::clamp<int64_t>(value, low, INT_MAX));
}

double clampedReal(double value)
{
    // NaN and infinities read as 0; finite values outside the float range become ±FLT_MAX.
    return std::isfinite(value) ? std::clamp<double>(value, -FLT_MAX, FLT_MAX) : 0.0;
}

PlayerRecord::Value columnValue(const RecordStore::Statement& row, const Field& field)
{
    // A null integer or real reads as 0, which covers the "NULL AS" columns fetchRecord puts in
    // for oversized values.
    if (row.isNullAt(field.name)) {
        if (field.kind == Kind::Integer) {
            return 0;
        }
        if (field.kind == Kind::Real) {
            return 0.0;
        }
        return std::monostate();
    }
    switch (field.kind) {
    case Kind::Integer:
        return clampedInt(row.integerAt(field.name), INT_MIN);
    case Kind::Date:
        return clampedInt(row.integerAt(field.name), 0);
    case Kind::Real:
        return clampedReal(row.realAt(field.name));
    case Kind::Bytes:
        return row.bytesAt(field.name);
    case Kind::Text:
        break;
    }
    return row.textAt(field.name);
}

void bindValue(RecordStore::Statement& statement, const Field& field, const PlayerRecord::Value& value)
{
    // The binding follows the value's type, not the field's kind, except that a string goes in as
    // a blob for Bytes fields; an empty value binds NULL.
    if (const int* number = std::get_if<int>(&value)) {
        statement.bind(field.name, static_cast<int64_t>(*number));
    } else if (const double* real = std::get_if<double>(&value)) {
        statement.bind(field.name, *real);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        field.kind == Kind::Bytes ? statement.bindBytes(field.name, *text)
                                  : statement.bind(field.name, *text);
    } else {
        statement.bindNull(field.name);
    }
}

// The columns the table has; none when that cannot be read.
std::set<std::string> tableColumns(RecordStore& store)
{
    std::set<std::string> present;
    RecordStore::Statement info
        = store.prepare((std::string("PRAGMA table_info(") + PlayerRecord::kEntity + ")").c_str());
    while (info.step()) {
        present.insert(info.textAt("name"));
    }
    // A read that ends in error gives no columns even if some rows came back, and callers treat
    // that empty set as failure.
    return info.ok() ? present : std::set<std::string>();
}

} // namespace

bool PlayerEntityManager::prepareTable(RecordStore& store)
{
    const std::string table = PlayerRecord::kEntity;
    int version = 0;
    {
        // The version is read before the transaction starts, so a failed read returns without
        // anything to roll back.
        RecordStore::Statement read = store.prepare("PRAGMA user_version");
        if (!read.step()) {
            return false;
        }
        version = static_cast<int>(read.integerAt("user_version"));
    }
    if (!store.begin()) {
        return false;
    }
    std::vector<std::string> columns;
    for (const Field& field : PlayerRecord::fields()) {
        if (isColumn(field)) {
            columns.push_back(declaration(field, false));
        }
    }
    bool ok = store.execute(("CREATE TABLE IF NOT EXISTS " + table + " (" + joined(columns) + ")").c_str());

    const std::set<std::string> present = ok ? tableColumns(store) : std::set<std::string>();
    // A table that exists always has columns, so an empty set means the column list could not be
    // read.
    ok = ok && !present.empty();
    for (const Field& field : PlayerRecord::fields()) {
        // Once a step fails, the remaining fields are skipped and the rollback below undoes what
        // was added.
        if (ok && isColumn(field) && !present.count(field.name)) {
            ok = store.execute(("ALTER TABLE " + table + " ADD COLUMN " + declaration(field, true)).c_str());
        }
    }
    // A store of a later build keeps its own, higher version.
    if (ok && version < PlayerRecord::schemaVersion()) {
        ok = store.execute(
            ("PRAGMA user_version = " + std::to_string(PlayerRecord::schemaVersion())).c_str());
    }
    if (!ok) {
        store.rollback();
        return false;
    }
    return store.commit();
}

bool PlayerEntityManager::isUserExist(RecordStore& store, const std::string& userId)
{
    std::string sql
        = std::string("SELECT 1 FROM ") + PlayerRecord::kEntity + " WHERE " + keyField().name + " = :id";
    RecordStore::Statement fetch = store.prepare(sql.c_str());
    fetch.bind("id", userId);
    // A query error also gives false.
    return fetch.step();
}

PlayerEntityManager::Fetch PlayerEntityManager::fetchRecord(
    RecordStore& store, const std::string& userId, PlayerRecord& record)
{
    const std::string table = PlayerRecord::kEntity;
    int64_t rowid = 0;
    {
        // The row is found once by key and then read by rowid, so the value size checks and the
        // read refer to the same row.
        std::string sql = "SELECT rowid AS rowid FROM " + table + " WHERE " + keyField().name + " = :id";
        RecordStore::Statement find = store.prepare(sql.c_str());
        find.bind("id", userId);
        if (!find.step()) {
            // No row with no error is Absent; a failed query is Failed.
            return find.ok() ? Fetch::Absent : Fetch::Failed;
        }
        rowid = find.integerAt("rowid");
    }
    // The columns the table has, but a value past its field's bound is not
    // even read: it comes as none.
    const std::set<std::string> present = tableColumns(store);
    std::vector<std::string> columns;
    for (const Field& field : PlayerRecord::fields()) {
        if (!isColumn(field) || !present.count(field.name)) {
            continue;
        }
        // A maxBytes of 0 means no bound: −1 never exceeds it, so the size is not asked for.
        const int64_t bytes = field.maxBytes ? store.storedBytes(table.c_str(), field.name, rowid) : -1;
        if (bytes > static_cast<int64_t>(field.maxBytes)) {
            engine2d::report("player record: \"%s\" holds %lld bytes, more than %zu; %s", field.name,
                static_cast<long long>(bytes), field.maxBytes, field.whenTooLong);
            columns.push_back(std::string("NULL AS ") + field.name);
        } else {
            columns.push_back(field.name);
        }
    }
    // No readable columns means the column list could not be read.
    if (columns.empty()) {
        return Fetch::Failed;
    }
    std::string sql = "SELECT " + joined(columns) + " FROM " + table + " WHERE rowid = :row";
    RecordStore::Statement row = store.prepare(sql.c_str());
    row.bind("row", rowid);
    if (!row.step()) {
        return row.ok() ? Fetch::Absent : Fetch::Failed;
    }
    std::span<const Field> fields = PlayerRecord::fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        // Setting fields and columns the table lacks keep whatever value the record already holds.
        if (isColumn(fields[i]) && row.hasColumn(fields[i].name)) {
            record.setValueAt(i, columnValue(row, fields[i]));
        }
    }
    return Fetch::Found;
}

std::optional<int> PlayerEntityManager::storedMoney(RecordStore& store, const std::string& userId)
{
    const char* names[] = { "playerMoney", "signnum" };
    std::string sql = std::string("SELECT ") + names[0] + ", " + names[1] + " FROM " + PlayerRecord::kEntity
        + " WHERE " + keyField().name + " = :id";
    RecordStore::Statement row = store.prepare(sql.c_str());
    row.bind("id", userId);
    if (!row.step()) {
        return std::nullopt;
    }
    PlayerRecord record;
    for (const char* name : names) {
        // Both names must be fields of the record, since the index is used without a check.
        const size_t index = *PlayerRecord::indexOf(name);
        record.setValueAt(index, columnValue(row, PlayerRecord::fields()[index]));
    }
    // Missing row or failed query gives nullopt; otherwise the result is whatever verifiedMoney
    // makes of the two values.
    return record.verifiedMoney();
}

bool PlayerEntityManager::writeRecord(
    RecordStore& store, const std::string& userId, const PlayerRecord& record, bool replace)
{
    const std::string table = PlayerRecord::kEntity;
    const std::string key = keyField().name;
    std::string insert = "INSERT INTO " + table + " (" + key + ") SELECT :id WHERE NOT EXISTS (SELECT 1 FROM "
        + table + " WHERE " + key + " = :id)";
    RecordStore::Statement ensure = store.prepare(insert.c_str());
    ensure.bind("id", userId);
    if (!ensure.run()) {
        return false;
    }
    // No row inserted means the user already had one; without replace it is left as it stands. A
    // new row is always filled below, whatever replace says.
    if (store.changes() == 0 && !replace) {
        return true;
    }

    std::vector<std::string> assignments;
    std::span<const Field> fields = PlayerRecord::fields();
    for (const Field& field : fields) {
        // The key is bound only in the WHERE clause, and Setting fields are never written.
        if (field.place == Place::Column) {
            assignments.push_back(std::string(field.name) + " = :" + field.name);
        }
    }
    std::string update = "UPDATE " + table + " SET " + joined(assignments) + " WHERE " + key + " = :id";
    RecordStore::Statement write = store.prepare(update.c_str());
    write.bind("id", userId);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].place == Place::Column) {
            bindValue(write, fields[i], record.valueAt(i));
        }
    }
    return write.run();
}

bool PlayerEntityManager::insertNewRecord(
    RecordStore& store, const std::string& userId, const PlayerRecord& start)
{
    // The player ID setting is stored before the write and kept even when the write fails.
    setStringSetting("playerID", userId);
    // Joins the changes of the store's other records, and commits them too.
    if (!store.inTransaction() && !store.begin()) {
        return false;
    }
    if (!writeRecord(store, userId, start, false)) {
        // The rollback also undoes any changes made in the open transaction before this call.
        store.rollback();
        return false;
    }
    return store.commit();
}
