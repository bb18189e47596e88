// The stored fields of the player record, one row each: name, kind, place,
// default, and how the live player fills the field on a save and takes it
// back on a load. Storing one more field of the player is one more row here.
// Counts come back held to CountLimits, whatever the store was made to hold.
#include "game/player/PlayerRecord.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDate.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/Report.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/RecordArchive.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace engine2d;
using Kind = PlayerRecord::Kind;
using Place = PlayerRecord::Place;
using Player = PlayerActorBase;

namespace {

std::optional<int> secondsOf(const CCDate* date)
{
    return date ? std::optional<int>(date->getTime()) : std::nullopt;
}

CCDate* dateOf(std::optional<int> seconds)
{
    if (!seconds) {
        return nullptr;
    }
    CCDate* date = CCDate::create();
    date->setTime(*seconds);
    return date;
}

bool isFullFlagList(const CCArray* flags)
{
    return flags->count() >= static_cast<unsigned int>(PlayerActorBase::kAchievementCount);
}

// The stored flags give the player both lists; a list cut short (an older
// version, or a record written before all 47 existed) is padded with open
// flags. A full stored list leaves the live flags to the list kept beside the
// store, unless that was lost or cut short too.
void loadAchievements(Player& p, const PlayerRecord& r)
{
    CCArray* stored = RecordArchive::toArray(r.text("achievementData"));
    if (!isFullFlagList(stored)) {
        CCArray* padded = CCArray::createWithArray(stored);
        while (!isFullFlagList(padded)) {
            padded->addObject(CCString::create("0"));
        }
        p.setStoredAchievements(padded);
        p.setAchievements(padded);
        return;
    }
    p.setStoredAchievements(stored);
    CCArray* live = RecordArchive::toArray(r.text("LocalAchievementArray"));
    p.setAchievements(isFullFlagList(live) ? live : stored);
}

// The archive of the tallies of the most catches (ties by name) that fits in
// `bytes`; the player's tallies lose the others.
std::string keepMostCaught(CCDictionary* tallies, size_t bytes)
{
    std::vector<std::pair<int, std::string>> byCatches;
    for (const CCDictElement& element : *tallies) {
        const CCString* count = dynamic_cast<const CCString*>(element.getObject());
        byCatches.emplace_back(count ? count->intValue() : 0, element.getStrKey());
    }
    std::sort(byCatches.begin(), byCatches.end(),
        [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    const auto archiveOfFirst = [&](size_t n) {
        CCDictionary* kept = CCDictionary::create();
        for (size_t i = 0; i < n; ++i) {
            kept->setObject(tallies->objectForKey(byCatches[i].second), byCatches[i].second);
        }
        return RecordArchive::fromDictionary(kept);
    };
    // The archive grows with every tally kept: the most that fit are found
    // by halving.
    size_t fit = 0;
    for (size_t low = 1, high = byCatches.size(); low <= high;) {
        const size_t middle = low + (high - low) / 2;
        if (archiveOfFirst(middle).size() <= bytes) {
            fit = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    for (size_t i = fit; i < byCatches.size(); ++i) {
        tallies->removeObjectForKey(byCatches[i].second);
    }
    return archiveOfFirst(fit);
}

// A save never writes tallies that the next load would not read. Past the
// bound (an edited store's, read just under it and grown by the rewrite or
// by play) the tallies of the most catches are kept within half of it, so
// that the catches to come do not reach it again soon; the player's tallies
// lose the rest too, so it is said once.
void saveCatches(const Player& p, PlayerRecord& r)
{
    CCDictionary* tallies = p.getAllTimeCatches();
    std::string archive = RecordArchive::fromDictionary(tallies);
    if (archive.size() > PlayerRecord::kMaxCatchInfoBytes) {
        const unsigned int before = tallies->count();
        const size_t bytes = archive.size();
        archive = keepMostCaught(tallies, PlayerRecord::kMaxCatchInfoBytes / 2);
        engine2d::report("player record: the catch tallies would take %zu bytes, more than the %zu a load reads; "
                         "the %u with the most catches are kept, %u are dropped",
            bytes, PlayerRecord::kMaxCatchInfoBytes, tallies->count(), before - tallies->count());
    }
    r.setText("CatchInfo", archive);
}

const PlayerRecord::Field kFields[] = {
    { "UserID", Kind::Text, Place::Key, 0, nullptr, nullptr },
    { "name", Kind::Text, Place::Column, 0, nullptr,
        [](Player& p, const PlayerRecord& r) { p.setPlayerName(r.text("name")); } },
    { "gameCount", Kind::Integer, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setInteger("gameCount", p.getGameCount()); },
        [](Player& p, const PlayerRecord& r) { p.setGameCount(CountLimits::held(r.integer("gameCount"))); } },
    { "lastLogin", Kind::Date, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setDate("lastLogin", secondsOf(p.getLastLogin())); },
        [](Player& p, const PlayerRecord& r) { p.setLastLogin(dateOf(r.date("lastLogin"))); } },
    { "achievementData", Kind::Text, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) {
            r.setText("achievementData", RecordArchive::fromArray(p.getAchievements()));
        },
        loadAchievements },
    { "totalConsume", Kind::Integer, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setInteger("totalConsume", p.getTotalConsume()); },
        [](Player& p, const PlayerRecord& r) {
            p.setTotalConsume(CountLimits::held(r.integer("totalConsume")));
        } },
    { "CatchInfo", Kind::Text, Place::Column, 0,
        saveCatches,
        [](Player& p, const PlayerRecord& r) {
            p.setAllTimeCatches(RecordArchive::toDictionary(r.text("CatchInfo")));
        },
        // Tens of megabytes of it would take hundreds of megabytes and
        // seconds of a frame to read and parse, only for the parser's node
        // count to refuse them in the end.
        PlayerRecord::kMaxCatchInfoBytes, "the catch tallies were reset" },
    { "totalGain", Kind::Integer, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setInteger("totalGain", p.getExperience()); },
        [](Player& p, const PlayerRecord& r) {
            p.setExperience(CountLimits::held(r.integer("totalGain")));
        } },
    // Carried from load to save; the player does not use it.
    { "shopItemData", Kind::Text, Place::Column, 0, nullptr, nullptr },
    // Saved in whole seconds.
    { "totalGameTime", Kind::Real, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) {
            r.setReal("totalGameTime", std::trunc(p.getTotalGameTime()));
        },
        [](Player& p, const PlayerRecord& r) {
            p.setTotalGameTime(static_cast<float>(r.real("totalGameTime")));
        } },
    { "lastLogout", Kind::Date, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setDate("lastLogout", secondsOf(p.getLastLogout())); },
        [](Player& p, const PlayerRecord& r) { p.setLastLogout(dateOf(r.date("lastLogout"))); } },
    // A record without credited coins (an older version's) counts its
    // experience as such.
    { "gainMoneyEx", Kind::Integer, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setInteger("gainMoneyEx", p.getCreditedCoins()); },
        [](Player& p, const PlayerRecord& r) {
            int credited = r.integer("gainMoneyEx");
            p.setCreditedCoins(credited != 0 ? credited : r.integer("totalGain"));
        } },
    { "normalGain", Kind::Integer, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setInteger("normalGain", p.laserCharge().intValue()); },
        [](Player& p, const PlayerRecord& r) {
            p.laserCharge().setInt(CountLimits::held(r.integer("normalGain")));
        } },
    // In the store's format; nothing reads or writes it.
    { "boatItemData", Kind::Bytes, Place::Column, 0, nullptr, nullptr },
    // Written and checked together with the money.
    { "signnum", Kind::Integer, Place::Column, 0, nullptr, nullptr },
    { "playerMoney", Kind::Integer, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setMoney(p.money().intValue()); },
        [](Player& p, const PlayerRecord& r) { p.money().setInt(CountLimits::held(r.verifiedMoney())); } },
    // Added after the fields above: a store without the column gets it at 0,
    // not in the tutorial.
    { "inTutorial", Kind::Integer, Place::Column, 0,
        [](const Player& p, PlayerRecord& r) { r.setInteger("inTutorial", p.isInTutorial() ? 1 : 0); },
        [](Player& p, const PlayerRecord& r) { p.setInTutorial(r.integer("inTutorial") != 0); } },
    { "StageArray", Kind::Text, Place::Setting, 0,
        [](const Player& p, PlayerRecord& r) {
            r.setText("StageArray", RecordArchive::fromArray(p.getStageArray()));
        },
        [](Player& p, const PlayerRecord& r) {
            if (!r.text("StageArray").empty()) {
                p.setStageArray(RecordArchive::toArray(r.text("StageArray")));
            }
        } },
    // The live flags; taken back together with "achievementData".
    { "LocalAchievementArray", Kind::Text, Place::Setting, 0,
        [](const Player& p, PlayerRecord& r) {
            r.setText("LocalAchievementArray", RecordArchive::fromArray(p.getAchievements()));
        },
        nullptr },
};

} // namespace

std::span<const PlayerRecord::Field> PlayerRecord::fields() { return kFields; }
