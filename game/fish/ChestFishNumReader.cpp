/*
 * Builds the chest reward table from the bundle's enciphered file. loadChestFishNum reads and
 * deciphers it through readEncipheredDataFile, then parseTable checks every chest kind and prize.
 * Any failure yields an empty table with a reason, and the caller reports it once and returns
 * builtInTable. A single bad kind or prize rejects the whole file, never just that row.
 */
#include "game/fish/ChestFishNumReader.h"

#include <json/value.h>

#include "analytics/CGameDataManager.h"
#include "analytics/JsonParse.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"

namespace {

// A whole number in the int range, or absent (0).
bool readChestCount(const Json::Value& row, const char* key, int& out)
{
    // An absent key reads as null and counts as 0. A value that isInt rejects, such as a string,
    // fails. A negative int is stored but refused, so "Num": -1 fails.
    const Json::Value& value = row[key];
    if (value.isNull()) {
        out = 0;
        return true;
    }
    if (!value.isInt()) {
        return false;
    }
    out = value.asInt();
    return out >= 0;
}

// A prize can be drawn only with a positive Random weight and a non-empty Type.
bool chestRowDrawable(const ChestReward& reward) { return reward.random > 0 && !reward.type.empty(); }

} // namespace

bool ChestFishNumReader::readEncipheredDataFile(const std::string& name, std::string& text, const char*& why)
{
    CGameDataManager files;
    std::string enciphered;
    const char* path = engine2d::CCFileUtils::fullPathFromRelativePath(name.c_str());
    if (!path || !files.ReadFile(path, enciphered)) {
        why = "is missing from the bundle";
        return false;
    }
    if (!files.Crypt(enciphered.c_str(), text, CGameDataManager::kDecipher, nullptr)) {
        why = "cannot be deciphered";
        return false;
    }
    return true;
}

ChestRewardTable ChestFishNumReader::parseTable(const std::string& text, std::string& why)
{
    Json::Value document;
    if (!JsonParse::parse(text, JsonParse::Syntax::Strict, document, "ChestFish.num (the built-in chest table is used)")) {
        // JsonParse has already reported the failure, so why is cleared and loadChestFishNum adds
        // no second report.
        why.clear();
        return {};
    }
    // A document that is not an object gives a null root, and the isArray test then refuses it.
    const Json::Value& root = document.isObject() ? document["root"] : Json::Value::nullSingleton();
    if (!root.isArray() || root.empty()) {
        why = "has no chest kinds";
        return {};
    }
    ChestRewardTable table;
    for (Json::ArrayIndex kind = 0; kind < root.size(); ++kind) {
        const Json::Value& item = root[kind];
        ChestFishEntry entry;
        const Json::Value& rewards = item.isObject() ? item["Reward"] : Json::Value::nullSingleton();
        // An absent Maximum reads as 0 and is refused by the less-than-one test, so every kind
        // needs at least one hit point.
        if (!item.isObject() || !readChestCount(item, "Maximum", entry.maximum) || entry.maximum < 1
            || !rewards.isArray()) {
            why = "has a chest kind without hit points or prizes";
            return {};
        }
        int drawable = 0;
        for (Json::ArrayIndex r = 0; r < rewards.size(); ++r) {
            const Json::Value& row = rewards[r];
            ChestReward reward;
            if (!row.isObject() || !row["Type"].isString() || !readChestCount(row, "Num", reward.num)
                || !readChestCount(row, "Random", reward.random) || !readChestCount(row, "GetRandom", reward.getRandom)) {
                why = "has a prize with a bad field";
                return {};
            }
            reward.type = row["Type"].asString();
            // Only the first kRowsLookedAt rows count toward drawable, yet every row is kept. With
            // fifteen rows where only rows 12 to 14 are drawable, drawable stays 0 and the file is
            // refused.
            if (r < kRowsLookedAt && chestRowDrawable(reward)) {
                ++drawable;
            }
            entry.rewards.push_back(std::move(reward));
        }
        if (drawable < kDrawnChests) {
            why = "has a chest kind with fewer than five drawable prizes";
            return {};
        }
        table.push_back(std::move(entry));
    }
    return table;
}

ChestRewardTable ChestFishNumReader::builtInTable()
{
    // The shark, the marlin and the ray chests; twelve prizes each, every
    // one drawable.
    static const char* const kTypes[] = { "Gold", "Exp", "Laser", "ToxicWeapon" };
    ChestRewardTable table;
    // Traced: r=5 gives Exp, num 50, random 10, getRandom 8. r=8 gives Gold, num 500*(2+1)=1500,
    // random 12, getRandom 10. r=3 gives ToxicWeapon, num 1, random 6, getRandom 4. Random never
    // drops below 6, so every row is drawable.
    for (int maximum : { 30, 40, 25 }) {
        ChestFishEntry entry;
        entry.maximum = maximum;
        for (int r = 0; r < kRowsLookedAt; ++r) {
            ChestReward reward;
            reward.type = kTypes[r % 4];
            reward.num = r % 4 == 0 ? 500 * (r / 4 + 1) : (r % 4 == 1 ? 50 : 1);
            reward.random = 12 - r % 4 * 2;
            reward.getRandom = 10 - r % 4 * 2;
            entry.rewards.push_back(reward);
        }
        table.push_back(std::move(entry));
    }
    return table;
}

ChestRewardTable ChestFishNumReader::loadChestFishNum()
{
    std::string text;
    const char* unreadable = nullptr;
    // A missing or undecipherable file is reported with the reason set by the reader.
    if (!readEncipheredDataFile(kFileName, text, unreadable)) {
        engine2d::report("%s %s; the built-in chest table is used", kFileName, unreadable);
        return builtInTable();
    }
    std::string why;
    ChestRewardTable table = parseTable(text, why);
    if (table.empty()) {
        // The JSON reader has already said why it refused the text.
        if (!why.empty()) {
            engine2d::report("%s %s; the built-in chest table is used", kFileName, why.c_str());
        }
        return builtInTable();
    }
    return table;
}
