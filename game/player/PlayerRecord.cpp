/*
 * Holds one value for each field of the description, in description order, and each value starts
 * at its kind's default. The named accessors find a field by a linear search, assert its kind, and
 * read or write the matching variant alternative; an unknown name or wrong kind reads as zero,
 * empty or none, and writing to it does nothing. Money is kept beside a check value, the hash of
 * its decimal text, and a mismatch makes the verified money fall back to the starting money.
 */
#include "game/player/PlayerRecord.h"

#include "engine2d/platform/CCCommon.h"
#include "engine2d/support/KeylessHash.h"
#include "game/settings/GameSetting.h"

#include <cstdint>
#include <cstring>

namespace {

PlayerRecord::Value defaultValue(const PlayerRecord::Field& field)
{
    // Integer and Real fields take defaultNumber, and an integer default is truncated toward zero.
    // Text, Date and Bytes fields start as none.
    switch (field.kind) {
    case PlayerRecord::Kind::Integer:
        return static_cast<int>(field.defaultNumber);
    case PlayerRecord::Kind::Real:
        return field.defaultNumber;
    default:
        return std::monostate();
    }
}

} // namespace

std::optional<size_t> PlayerRecord::indexOf(const char* name)
{
    std::span<const Field> all = fields();
    // A null name finds nothing. The first field with the name wins.
    for (size_t i = 0; name && i < all.size(); ++i) {
        if (std::strcmp(all[i].name, name) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

int PlayerRecord::schemaVersion()
{
    int columns = 0;
    for (const Field& field : fields()) {
        // Key and Column fields count toward the version; Setting fields do not.
        if (field.place != Place::Setting) {
            ++columns;
        }
    }
    return columns;
}

PlayerRecord::PlayerRecord()
{
    for (const Field& field : fields()) {
        m_values.push_back(defaultValue(field));
    }
}

std::optional<size_t> PlayerRecord::checkedIndex(const char* name, Kind kind)
{
    std::optional<size_t> index = indexOf(name);
    // The assertion's result is used: after a failed check the caller gets none rather than an
    // index.
    if (!CCAssert(index && fields()[*index].kind == kind, "no stored field of that name and kind")) {
        return std::nullopt;
    }
    return index;
}

template <typename T> const T* PlayerRecord::held(const char* name, Kind kind) const
{
    std::optional<size_t> index = checkedIndex(name, kind);
    // A field of the right kind that holds none gives null, so its reader returns the zero value.
    return index ? std::get_if<T>(&m_values[*index]) : nullptr;
}

template <typename T> void PlayerRecord::store(const char* name, Kind kind, T value)
{
    if (std::optional<size_t> index = checkedIndex(name, kind)) {
        m_values[*index] = std::move(value);
    }
}

int PlayerRecord::integer(const char* name) const
{
    const int* value = held<int>(name, Kind::Integer);
    return value ? *value : 0;
}

void PlayerRecord::setInteger(const char* name, int value) { store(name, Kind::Integer, value); }

double PlayerRecord::real(const char* name) const
{
    const double* value = held<double>(name, Kind::Real);
    return value ? *value : 0.0;
}

void PlayerRecord::setReal(const char* name, double value) { store(name, Kind::Real, value); }

std::string PlayerRecord::text(const char* name) const
{
    const std::string* value = held<std::string>(name, Kind::Text);
    return value ? *value : std::string();
}

void PlayerRecord::setText(const char* name, const std::string& value) { store(name, Kind::Text, value); }

std::optional<int> PlayerRecord::date(const char* name) const
{
    const int* value = held<int>(name, Kind::Date);
    return value ? std::optional<int>(*value) : std::nullopt;
}

void PlayerRecord::setDate(const char* name, std::optional<int> seconds)
{
    if (seconds) {
        store(name, Kind::Date, *seconds);
    } else {
        store(name, Kind::Date, std::monostate());
    }
}

int PlayerRecord::textHash(const std::string& text)
{
    std::vector<std::uint16_t> units;
    // Each byte becomes one 16-bit unit, without any decoding.
    for (unsigned char byte : text) {
        units.push_back(byte);
    }
    return engine2d::keylessHash(units, engine2d::kSignHashConstants);
}

int PlayerRecord::moneySign(int money) { return textHash(std::to_string(money)); }

void PlayerRecord::setMoney(int money)
{
    setInteger("playerMoney", money);
    setInteger("signnum", moneySign(money));
}

int PlayerRecord::verifiedMoney() const
{
    int money = integer("playerMoney");
    // When "playerMoney" has been changed but "signnum" has not, this returns the starting money
    // instead.
    return moneySign(money) == integer("signnum") ? money : startingMoney();
}

int PlayerRecord::startingMoney() { return GameSetting::sharedGameSetting()->getCoinCap(); }

PlayerRecord PlayerRecord::newPlayer(int now)
{
    PlayerRecord record;
    record.setText("name", "torvik");
    // setMoney writes the check value together with the money, so a new record passes
    // verifiedMoney.
    record.setMoney(startingMoney());
    record.setDate("lastLogin", now);
    record.setDate("lastLogout", now);
    return record;
}
