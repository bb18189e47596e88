/*
 * Holds the built-in chest tables and rebuilds the loaded ones from chest-data JSON.
 * `parseChestData` starts from a copy of the built-ins, then walks three named tables of three
 * named lists. `ChestReader` replaces each place the text gives correctly and keeps the built-in
 * value wherever it is absent or unfit. `ChestReader` tallies the unfit places in `rejected`,
 * which is reported once at the end. Lists read from the text may hold fewer entries than the
 * built-ins when an entry is dropped.
 */
#include "online/DRChest.h"

#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The format nests six deep (tables, lists, entries, prizes); anything
// deeper is not chest data.
constexpr int kMaxChestDepth = 8;

// Index t of `m_tables` is read from the t-th name here, so the order must match the tables'
// order.
const char* const kTableNames[] = { "copperChest", "silverChest", "goldChest" };
// Each table's lists 0 to 2 are read from these three names in order.
const char* const kListNames[] = { "randList1", "randList2", "randList3" };

// Three tables, each of three lists; each list entry carries its number and its prizes.
DRChestTables makeBuiltInChestTables()
{
    using L = DRPrizeList;
    return {
        { { L { { 20, { { 100, 7 }, { 900, 0 } } }, { 30, { { 120, 10 }, { 900, 0 } } },
                { 50, { { 140, 10 }, { 140, 15 }, { 900, 0 } } } },
            L { { 5, { { 140, 30 }, { 80, 5 } } }, { 5, { { 140, 30 }, { 150, 1 } } },
                { 10, { { 140, 25 }, { 90, 7 } } }, { 10, { { 140, 20 }, { 900, 0 } } },
                { 20, { { 150, 1 }, { 900, 0 } } }, { 20, { { 140, 15 }, { 900, 0 } } },
                { 30, { { 140, 10 }, { 110, 10 } } } },
            L { { 100, { { 140, 50 }, { 70, 5 }, { 900, 0 } } } } } },
        { { L { { 20, { { 140, 30 }, { 900, 0 } } }, { 30, { { 100, 7 }, { 900, 0 } } },
                { 50, { { 140, 15 }, { 140, 20 }, { 110, 10 }, { 900, 0 } } } },
            L { { 5, { { 140, 50 }, { 50, 1 } } }, { 5, { { 140, 45 }, { 20, 1 } } },
                { 10, { { 150, 1 }, { 70, 5 } } }, { 10, { { 140, 40 }, { 80, 5 } } },
                { 20, { { 140, 30 }, { 150, 2 }, { 900, 0 } } }, { 20, { { 140, 25 }, { 140, 35 }, { 900, 0 } } },
                { 30, { { 140, 15 }, { 140, 20 }, { 90, 7 } } } },
            L { { 100, { { 140, 80 }, { 60, 5 }, { 40, 1 }, { 900, 0 } } } } } },
        { { L { { 20, { { 150, 2 }, { 900, 0 } } }, { 30, { { 140, 40 }, { 90, 7 } } },
                { 50, { { 140, 30 }, { 100, 7 } } } },
            L { { 5, { { 10, 2 }, { 10, 1 }, { 900, 0 } } }, { 5, { { 160, 3 }, { 20, 1 } } },
                { 10, { { 140, 60 }, { 50, 1 } } }, { 10, { { 10, 1 }, { 40, 1 } } },
                { 20, { { 140, 50 }, { 60, 5 } } }, { 20, { { 150, 2 }, { 70, 5 } } },
                { 30, { { 140, 45 }, { 80, 5 } } } },
            L { { 100, { { 140, 100 }, { 10, 2 }, { 160, 3 }, { 900, 0 } } } } } },
    };
}

bool isPrizeKind(int kind)
{
    // A value between the two bounds that is not a multiple of ten fails, as does any value
    // outside them other than `kSpent`.
    return (kind >= DRPrize::kGems && kind <= DRPrize::kFogShells && kind % 10 == 0) || kind == DRPrize::kSpent;
}

// Reads a chest text against the built-in tables, counting the places where
// the text gives something that cannot be chest data.
class ChestReader {
public:
    // Counts every unfit place across the whole text; `parseChestData` reports the total once.
    int rejected = 0;

    // A member's whole-number value within [low, high], or the fallback
    // (counted as rejected when the member is there but unfit).
    int number(const Json::Value& object, const char* name, int low, int high, int fallback)
    {
        // A missing member, or a holder that is not an object, gives the fallback without counting
        // as rejected.
        if (!object.isObject() || !object.isMember(name)) {
            return fallback;
        }
        const Json::Value& value = object[name];
        // With bounds 0 to 1000000, 5 is kept, while -1, 2.5 or "5" are counted and give the
        // fallback.
        if (value.isInt() && value.asInt() >= low && value.asInt() <= high) {
            return value.asInt();
        }
        ++rejected;
        return fallback;
    }

    // The count of a member array: "arraycount" when given and fit, never
    // more than the array holds; without an array, no more than the
    // built-in count.
    int count(const Json::Value& object, const char* arrayName, int limit, int builtInCount)
    {
        const Json::Value* array = object.isMember(arrayName) && object[arrayName].isArray() ? &object[arrayName]
                                                                                           : nullptr;
        // A member that is present but not an array is rejected and then treated as absent.
        if (object.isMember(arrayName) && !array) {
            ++rejected;
        }
        // For example, `arraycount` 5 over a 3-element array gives 3 plus one rejection. With no
        // `arraycount`, the built-in count is used, still clipped to the array.
        const int n = number(object, "arraycount", 0, limit, builtInCount);
        const int held = array ? static_cast<int>(array->size()) : builtInCount;
        if (n > held) {
            ++rejected;
        }
        return std::min(n, held);
    }

    DRPrize prize(const Json::Value& value, const DRPrize* builtIn)
    {
        // Without a built-in prize at this place, the fallback is a default `DRPrize`.
        const DRPrize fallback = builtIn ? *builtIn : DRPrize {};
        if (!value.isObject()) {
            ++rejected;
            return fallback;
        }
        DRPrize prize;
        prize.rewardType = number(value, "rewardType", DRPrize::kGems, DRPrize::kSpent, fallback.rewardType);
        // `number` only bounds the range; this rejects in-range values that are not prize kinds.
        if (!isPrizeKind(prize.rewardType)) {
            ++rejected;
            prize.rewardType = fallback.rewardType;
        }
        prize.rewardNum = number(value, "rewardNum", 0, DRChest::kMaxValue, fallback.rewardNum);
        return prize;
    }

    // The entry at a place; false when there is neither a fit entry nor a
    // built-in one.
    bool entry(const Json::Value& value, const DRPrizeEntry* builtIn, DRPrizeEntry& out)
    {
        // A non-object entry keeps the built-in entry when there is one; otherwise the caller
        // drops this place.
        if (!value.isObject()) {
            ++rejected;
            if (builtIn) {
                out = *builtIn;
            }
            return builtIn != nullptr;
        }
        const int builtInPrizes = builtIn ? static_cast<int>(builtIn->prizes.size()) : 0;
        out.randnum = number(value, "randnum", 0, DRChest::kMaxValue, builtIn ? builtIn->randnum : 0);
        out.prizes.clear();
        // `count` limits m to the array's size, or to `builtInPrizes` when there is no array. So
        // the built-in prize used below exists whenever `rewards` is not an array.
        const int m = count(value, "reward", DRChest::kMaxPrizes, builtInPrizes);
        const Json::Value& rewards = value.isMember("reward") && value["reward"].isArray() ? value["reward"]
                                                                                           : Json::Value::nullSingleton();
        for (int u = 0; u < m; ++u) {
            const DRPrize* builtInPrize = u < builtInPrizes ? &builtIn->prizes[u] : nullptr;
            // Without a reward array, each prize is copied from the built-in entry.
            out.prizes.push_back(rewards.isArray() ? prize(rewards[u], builtInPrize) : *builtInPrize);
        }
        // An entry must give something.
        if (out.prizes.empty()) {
            ++rejected;
            if (builtIn) {
                out = *builtIn;
            }
            return builtIn != nullptr;
        }
        return true;
    }

    DRPrizeList list(const Json::Value& value, const DRPrizeList& builtIn)
    {
        // An absent list keeps the built-in one without counting as rejected.
        if (value.isNull()) {
            return builtIn;
        }
        if (!value.isObject()) {
            ++rejected;
            return builtIn;
        }
        const int n = count(value, "randdata", DRChest::kMaxEntries, static_cast<int>(builtIn.size()));
        const Json::Value& entries = value.isMember("randdata") && value["randdata"].isArray()
            ? value["randdata"]
            : Json::Value::nullSingleton();
        DRPrizeList list;
        for (int j = 0; j < n; ++j) {
            const DRPrizeEntry* builtInEntry = j < static_cast<int>(builtIn.size()) ? &builtIn[j] : nullptr;
            if (!entries.isArray()) {
                // Without an array, n is at most the built-in size, so a built-in entry exists at
                // every j here.
                list.push_back(*builtInEntry);
                continue;
            }
            DRPrizeEntry read;
            // A failed entry is dropped, so the list can end up shorter than n.
            if (entry(entries[j], builtInEntry, read)) {
                list.push_back(std::move(read));
            }
        }
        return list;
    }
};

} // namespace

DRChest::DRChest()
    : m_builtIn(makeBuiltInChestTables())
{
}

void DRChest::parseChestData(const std::string& text)
{
    // Every early return below leaves this full copy of the built-ins in place.
    m_tables = m_builtIn;
    if (text.empty()) {
        return;
    }
    Json::CharReaderBuilder builder;
    // Limits the parser's nesting depth to `kMaxChestDepth`.
    builder["stackLimit"] = kMaxChestDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    // The parser refuses deep nesting by throwing.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& error) {
        // A thrown error's text replaces any collected errors for the report.
        errors = error.what();
    }
    // Text that parses to some other value, such as an array, is reported as "another kind of
    // value".
    if (!parsed || !root.isObject()) {
        engine2d::report("chest data: the text is not a JSON object (%s); the built-in tables are used",
            parsed ? "another kind of value" : errors.c_str());
        return;
    }
    ChestReader read;
    for (std::size_t t = 0; t < m_tables.size(); ++t) {
        // A missing table name reads as null here.
        const Json::Value& table = root[kTableNames[t]];
        // A table that is not an object counts once and keeps all three of its built-in lists,
        // which `m_tables` already holds.
        if (!table.isNull() && !table.isObject()) {
            ++read.rejected;
            continue;
        }
        for (std::size_t l = 0; l < 3; ++l) {
            // A null table passes null for each list, and `list` returns the built-in copy.
            m_tables[t].lists[l] = read.list(table.isObject() ? table[kListNames[l]] : Json::Value::nullSingleton(),
                m_builtIn[t].lists[l]);
        }
    }
    if (read.rejected > 0) {
        engine2d::report(
            "chest data: %d values are not chest data; the built-in values are used there", read.rejected);
    }
}

std::string DRChest::readDefaultChestData()
{
    // An empty text here makes `parseChestData` keep the built-in tables.
    return readFileToString(engine2d::CCFileUtils::bundlePathForJsonFile("1.8.0chestRandData"));
}

std::string readFileToString(const std::string& path)
{
    std::vector<unsigned char> bytes;
    // An empty path and a failed read both give an empty text; a read file's bytes are copied as
    // they are.
    if (path.empty() || !engine2d::FileIO::readWholeFile(path, "rb", bytes)) {
        return {};
    }
    return std::string(bytes.begin(), bytes.end());
}
