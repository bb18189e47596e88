// The stored player record: the one description of its fields, and the
// values of one record.
//
// Each stored field is one row of the description (PlayerRecordFields.cpp):
// its name (the column of the "PlayerEntity" table, or the settings key of the
// two flag lists kept beside the store), its kind, its default, and how it is
// copied from and to the live player. The table, its migration, the SQL that
// reads and writes a record, the values a record holds and the copying between
// the player, the wrapper and the store's mirror are all made from those rows,
// so storing one more field is one more row.
//
// Values are held by field name, as the store's own attributes are named, in
// their stored form: numbers, texts (the catch tallies and flag lists archived
// as texts), dates as whole seconds since 1970 (or none), and bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class PlayerActorBase;

class PlayerRecord {
public:
    // The store's table of player records.
    static constexpr const char* kEntity = "PlayerEntity";

    enum class Kind { Integer, Real, Text, Date, Bytes };
    // The record's key (the install identifier), a column of the table, or a
    // settings key beside the store (a text).
    enum class Place { Key, Column, Setting };

    struct Field {
        const char* name;
        Kind kind;
        Place place;
        // The value of a new record and of a column added to an older store
        // (numbers only; texts, dates and bytes start as none).
        double defaultNumber;
        // Player -> record when saving, record -> player when loading; null
        // where the player has no part in the field.
        void (*save)(const PlayerActorBase& player, PlayerRecord& record);
        void (*load)(PlayerActorBase& player, const PlayerRecord& record);
        // Texts and bytes: the most a load reads, 0 for no bound. A longer
        // stored value is damage or tampering: it is measured in the store
        // and left there unread, the field loads as none, and one line says
        // so, ending with `whenTooLong`.
        size_t maxBytes = 0;
        const char* whenTooLong = nullptr;
    };

    // The most of "CatchInfo" a load reads, and so the most a save writes.
    // The tallies hold one short entry per fish kind, under 2 KB for every
    // kind there is.
    static constexpr size_t kMaxCatchInfoBytes = size_t(64) << 10;

    // None, an int (Integer, Date), a double (Real) or a text (Text, Bytes).
    using Value = std::variant<std::monostate, int, double, std::string>;

    // The description, in the column order of a new store.
    static std::span<const Field> fields();
    // The position of a field in the description; none for an unknown name.
    static std::optional<size_t> indexOf(const char* name);
    // The version kept in a store whose table has every column of the
    // description. Fields are only ever added, so it is the column count.
    static int schemaVersion();

    // Every field at its default.
    PlayerRecord();

    int integer(const char* name) const;
    void setInteger(const char* name, int value);
    double real(const char* name) const;
    void setReal(const char* name, double value);
    // Empty when the field holds none.
    std::string text(const char* name) const;
    void setText(const char* name, const std::string& value);
    std::optional<int> date(const char* name) const;
    void setDate(const char* name, std::optional<int> seconds);

    const Value& valueAt(size_t index) const { return m_values[index]; }
    void setValueAt(size_t index, Value value) { m_values[index] = std::move(value); }

    // The money check: the keyless hash of the decimal text of the money,
    // stored as "signnum" beside "playerMoney". Anyone can compute it: it
    // catches a value changed by hand, nothing more.
    static int textHash(const std::string& text);
    static int moneySign(int money);
    // Sets "playerMoney" and its check value.
    void setMoney(int money);
    // "playerMoney" when its check value matches, else the starting money.
    int verifiedMoney() const;
    // The money of a new player, and of a record whose money fails its check.
    static int startingMoney();

    // The record of a new player at the given time: the name "torvik", the
    // starting money with its check value, both dates at that time; every
    // other field at its default (no catches, no shop items, no achievement
    // flags, which load as the 47 open ones).
    static PlayerRecord newPlayer(int now);

private:
    // The field's position when it exists with that kind; a misnamed field
    // is reported through the engine's assertion.
    static std::optional<size_t> checkedIndex(const char* name, Kind kind);
    // The field's value when it holds a T; null otherwise.
    template <typename T> const T* held(const char* name, Kind kind) const;
    // Takes the alternative itself, not a Value: assigning one variant from
    // another makes GCC warn of the text it does not hold.
    template <typename T> void store(const char* name, Kind kind, T value);

    std::vector<Value> m_values;
};
