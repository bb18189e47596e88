#include "assets/bundle/Bundle.h"

#include "analytics/CipherRoutines.h"
#include "assets/bundle/Plist.h"

#include <cstdio>

namespace assets {

namespace {

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Records separated by carriage returns, on one line, header first.
std::string csv(const std::vector<std::vector<std::string>>& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            text += (i ? "," : "") + row[i];
        text += '\r';
    }
    return text;
}

void writeTables(Output& out)
{
    std::vector<std::vector<std::string>> attack {{"attackId", "attackType", "costMoney", "cofficientA", "cofficientB",
                                                   "energy", "judgeCountMax", "shootIntervalMin", "maxShootDistance",
                                                   "alfaPathWidth", "alfaRadius", "betaCannonRadius", "betaCannonAngle",
                                                   "betaPathWidth", "betaRadius", "flySpeed", "explodeSpeed"}};
    for (int i = 1; i <= 15; ++i)
        attack[0].push_back("StimulateUnit" + std::to_string(i));
    for (int level = 1; level <= 7; ++level) {
        std::vector<std::string> row {std::to_string(level), "0", std::to_string(level), "1", "1",
                                      std::to_string(level), "1", "0.2", "480", "20", std::to_string(25 + 5 * level),
                                      "0", "0", "0", "0", "400", "1"};
        for (int i = 1; i <= 15; ++i)
            row.push_back("0");
        attack.push_back(row);
    }
    out.write("attackTable.csv", csv(attack));

    std::vector<std::vector<std::string>> fish {{"fishId", "fishName", "fishScore", "intrinsicValue", "weapon1Expect",
                                                 "weapon2Expect", "weapon3Cluster", "weapon3Weight", "weapon4Cluster",
                                                 "weapon4Weight", "weapon5Expect", "weapon6Cluster", "weapon6Weight",
                                                 "weapon7Cluster", "weapon7Weight"}};
    const std::vector<std::pair<const char*, int>> scores = {
        {"SmallFishActor", 2}, {"CroakerActor", 3}, {"AngleFishActor", 4}, {"PufferActor", 5},
        {"AmphiprionActor", 6}, {"BreamActor", 8}, {"PorgyActor", 10}, {"GrouperFishActor", 15},
        {"ChelonianActor", 20}, {"LanternActor", 12}, {"RayActor", 25}, {"SharkActor", 40},
        {"MarlinsFishActor", 50}, {"PomfretActor", 7}};
    int id = 1;
    for (const auto& [name, score] : scores) {
        std::vector<std::string> row {std::to_string(id++), name, std::to_string(score), std::to_string(score)};
        for (int i = 0; i < 11; ++i)
            row.push_back("1");
        fish.push_back(row);
    }
    out.write("fishTable.csv", csv(fish));
    out.write("incentiveTable.csv", csv({{"StimulateID", "NoFeedbackPro"}, {"1", "10"}, {"2", "20"}}));

    for (int stage = 1; stage <= 3; ++stage) {
        out.write("sceneSetting" + std::to_string(stage) + ".plist",
                  plistText(PlistMap {{"stageNumber", std::to_string(stage)},
                                      {"oddNumber", stage == 2 ? "2" : "1"},
                                      {"trackFileName", "Track" + std::to_string(stage == 2 ? 2 : 1) + ".plist"},
                                      {"attackTable", "attackTable.csv"},
                                      {"fishTable", "fishTable.csv"},
                                      {"incentiveTable", "incentiveTable.csv"},
                                      {"useNewWeapon", "1"},
                                      {"useNewPath", "1"}}));
    }
}

// Cumulative spawn chances per stage: mostly small fish, the big sheet's
// fish (shark, or marlin on stage 2) rare.
void writeProbability(Output& out)
{
    auto rows = [](const char* big) {
        const std::vector<std::pair<const char*, int>> percents = {
            {"SmallFishActor", 18}, {"CroakerActor", 30}, {"AngleFishActor", 40}, {"AmphiprionActor", 50},
            {"BreamActor", 58}, {"PufferActor", 64}, {"PomfretActor", 68}, {"PorgyActor", 74}, {"LanternActor", 80},
            {"GrouperFishActor", 85}, {"ChelonianActor", 90}, {"RayActor", 95}, {big, 100}};
        PlistList list;
        for (const auto& [name, percent] : percents)
            list.push_back(PlistList {name, std::to_string(percent)});
        return list;
    };
    out.write("probability.plist",
              plistText(PlistMap {{"stage1", rows("SharkActor")}, {"stage2", rows("MarlinsFishActor")},
                                  {"stage3", rows("SharkActor")}}));
}

void writeChestFish(Output& out)
{
    // Row 0 also gives the daily reward's golden groups their strength.
    const std::vector<std::tuple<const char*, bool, int, int, double>> rows = {
        {"SharkActor", true, 30, 30, 1.0}, {"MarlinsFishActor", true, 30, 40, 0.8}, {"RayActor", false, 0, 25, 1.0}};
    PlistList plist;
    std::string json = "{\"root\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [name, colour, colourRandom, maximum, capture] = rows[i];
        plist.push_back(PlistMap {{"FishName", name},
                                  {"isColor", colour ? "true" : "false"},
                                  {"ColorRandom", std::to_string(colourRandom)},
                                  {"Maximum", std::to_string(maximum)},
                                  {"CaptureRandom", number(capture)}});
        // Twelve prizes, each drawable: five draws always leave a positive sum.
        json += (i ? "," : "") + std::string("{\"Maximum\":") + std::to_string(maximum) + ",\"Reward\":[";
        const char* types[] = {"Gold", "Exp", "Laser", "ToxicWeapon"};
        for (int r = 0; r < 12; ++r) {
            const int amount = r % 4 == 0 ? 500 * (r / 4 + 1) : (r % 4 == 1 ? 50 : 1);
            json += (r ? "," : "") + std::string("{\"Type\":\"") + types[r % 4] + "\",\"Num\":" + std::to_string(amount)
                + ",\"Random\":" + std::to_string(12 - r % 4 * 2) + ",\"GetRandom\":" + std::to_string(10 - r % 4 * 2)
                + "}";
        }
        json += "]}";
    }
    json += "]}";
    out.write("ChestFish.plist", plistText(plist));

    const std::size_t padded = XXTEAEncrypt(nullptr, nullptr, json.size(), nullptr);
    std::vector<std::uint8_t> enciphered(padded);
    XXTEAEncrypt(reinterpret_cast<const std::uint8_t*>(json.data()), enciphered.data(), json.size(), nullptr);
    std::string text(Base64Encode(enciphered.data(), nullptr, enciphered.size()), '\0');
    Base64Encode(enciphered.data(), text.data(), enciphered.size());
    out.write("ChestFish.num", text);
}

Plist path(int seed, const std::vector<std::pair<const char*, std::string>>& members)
{
    PlistList radius;
    for (int i = 0; i < 3; ++i)
        radius.push_back(pointText(120 + 20 * ((seed + i) % 4), 80 + 15 * ((seed * 3 + i) % 3)));
    PlistList offsets;
    for (const auto& [actor, offset] : members)
        offsets.push_back(PlistMap {{"offset", offset}, {"actorname", actor}, {"radiusOffset", "0"}});
    PlistMap entry {{"Radius", radius},
                    {"speed", std::to_string(40 + 5 * (seed % 5))},
                    {"MoveDict", std::to_string(seed % 4)},
                    {"onTheRrc", "0"}};
    if (!offsets.empty())
        entry["Offset"] = offsets;
    return entry;
}

void writeTracks(Output& out)
{
    const std::vector<std::pair<const char*, std::string>> school = {
        {"SmallFishActor", pointText(0, 0)}, {"SmallFishActor", pointText(-30, 20)},
        {"SmallFishActor", pointText(-30, -20)}, {"SmallFishActor", pointText(-60, 0)}};
    const std::vector<std::pair<const char*, std::string>> withShark = {
        {"SharkActor", pointText(0, 0)}, {"SmallFishActor", pointText(-120, 30)}, {"SmallFishActor", pointText(-120, -30)}};
    for (int prefix : {1, 2}) {
        for (int n = 1; n <= 25; ++n) {
            if (n > 15 && n < 21)
                continue;
            PlistMap paths;
            for (int p = 1; p <= 3; ++p) {
                const bool tutorial = n >= 21;
                const auto& members = (n == 23 || n == 25) ? withShark : school;
                paths["Path" + std::to_string(p)] = path(n * 7 + p, tutorial || (n >= 5 && n != 10 && n != 15) ? members
                                                                   : std::vector<std::pair<const char*, std::string>> {});
            }
            out.write("Track" + std::to_string(prefix) + "_" + std::to_string(n) + ".plist", plistText(paths));
        }
    }
    for (const char* name : {"TrackJadePerch.plist", "TrackGoldenTrout.plist"}) {
        PlistMap paths;
        for (int p = 1; p <= 2; ++p)
            paths["Path" + std::to_string(p)] = path(p * 5, {{"", pointText(0, 0)}});
        out.write(name, plistText(PlistMap {{"Track1", paths}}));
    }
}

// A fish swimming across the screen on a Bezier curve, the one kind of
// movement every library here uses.
Plist crossing(int actor, int seed)
{
    const int y0 = 40 + (seed * 53) % 240, y1 = 40 + (seed * 97) % 240;
    const bool leftToRight = seed % 2 == 0;
    const int x0 = leftToRight ? -80 : 560, x1 = leftToRight ? 560 : -80;
    PlistMap move {{"type", "4"},
                   {"action", "0"},
                   {"startPosition", pointText(x0, y0)},
                   {"endPosition", pointText(x1, y1)},
                   {"controlPoint", pointText(160, (y0 + 160) / 2)},
                   {"controlPoint2", pointText(320, (y1 + 160) / 2)},
                   {"controlPoint3", pointText(320, (y1 + 160) / 2)},
                   {"controlPoint4", pointText(320, (y1 + 160) / 2)},
                   {"time", std::to_string(10 + seed % 5)}};
    return PlistMap {{"actorType", "0"},
                     {"actorName", std::to_string(actor)},
                     {"type", "4"},
                     {"initPos", pointText(x0, y0)},
                     {"moveData", move}};
}

Plist library(const std::vector<int>& actors, int seed)
{
    PlistList waves, units;
    for (std::size_t i = 0; i < actors.size(); ++i) {
        waves.push_back(PlistMap {{"shipArray", PlistList {crossing(actors[i], seed + static_cast<int>(i))}},
                                  {"isSingle", "1"},
                                  {"loopCount", "3"},
                                  {"delay", "1"}});
        units.push_back(PlistMap {{"delay", number(1.5 * static_cast<double>(i))}, {"fishWaveIdx", std::to_string(i)}});
    }
    return PlistMap {{"shipTrack", waves},
                     {"screenData", PlistList {PlistMap {{"unitArray", units}}}},
                     {"delayBetweenScreen", "30"}};
}

void writeLibraries(Output& out)
{
    for (int stage = 1; stage <= 3; ++stage) {
        for (int n = 1; n <= 4; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "track%d%02d.tracklib", stage, n);
            const int big = stage == 2 ? 12 : 11;
            out.write(name, plistText(library({0, 1, 2, 3, 4, 5, 6, 7, 9, big}, stage * 10 + n)));
        }
    }
    // The menu's demo fish: small-sheet kinds only.
    out.write("BeginGame.tracklib", plistText(library({0, 1, 2, 3, 5, 6}, 3)));
}

void writeAchievements(Output& out)
{
    PlistList cards;
    for (int i = 0; i < 47; ++i) {
        const std::string n = std::to_string(i + 1);
        PlistMap card {{"Score", std::to_string(10 * (1 + i % 5))}};
        for (const char* language : {"", "_cn", "_tr", "_jp"}) {
            card[std::string("ItemTitle") + language] = "Achievement " + n;
            card[std::string("ItemDescription") + language] = "Goal " + n + " reached";
            card[std::string("ItemDescription") + language + "_none"] = "Reach goal " + n;
        }
        cards.push_back(card);
    }
    out.write("Achievement.plist", plistText(cards));
}

void writeStrings(Output& out)
{
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"offlineget", "While you were away you earned"}, {"extergain", "Bonus"}, {"title", "Velorin"},
        {"cancel", "Cancel"}, {"Unlock this Stage", "Unlock this stage?"},
        {"The State have been unlocked", "The stage is unlocked."}, {"OK", "OK"},
        {"Write a review comments", "Write a review"}, {"Don't ask again", "Don't ask again"},
        {"Advantage", "I like it"}, {"Disadvantage", "Could be better"},
        {"Super Weapon First Use Tip", "Tap the super weapon to fire it."},
        {"Super Weapon Is Full Tip", "The super weapon is charged!"},
        {"Confusion Shells already equipped", "Confusion shells already equipped"},
        {"Confusion Shells already equipped.", "Confusion shells already equipped."},
        {"Enhanced shells already equipped.", "Enhanced shells already equipped."},
        {"slower fish to earn big bucks!", "Slow fish earn big coins!"},
        {"Using Special Shells requires special ammunition.", "Special shells need special ammunition."},
        {"Obtain Special Shells from Prize Draws", "Win special shells in prize draws."},
        {"Enhanced shells is able to greatly increasing fish catching.", "Enhanced shells catch far more fish."},
        {"change supperWeapon", "Change super weapon"}, {"Tutorial Text Begin", "Welcome! Let's learn to fish."},
        {"Tutorial Text Confirm Skip", "Skip the tutorial?"}, {"EnterShop", "Out of coins? Visit the shop."},
        {"newscene2", "Stage 2 is open!"}, {"newscene3", "Stage 3 is open!"},
        {"Tutorial Text Step 1", "Tap the water to shoot."}, {"Tutorial Text Step 2.1", "Bigger fish give more coins."},
        {"Tutorial Text Step 2.2", "But they take more shots."}, {"Tutorial Text Step 3", "Change the cannon level here."},
        {"Tutorial Text Step 4", "Higher levels cost more per shot."}, {"Tutorial Text Step 5.1", "Here comes a shark!"},
        {"Tutorial Text Step 5.2", "Keep shooting it."}, {"Tutorial Text Step 5.3", "Well done!"},
        {"EnterShopBuy_FreeSave", "Get more coins in the shop."},
        {"Super Weapon Is Unuseful Tip", "The super weapon is not ready."},
        {"Supper Weapon Change Tip", "Super weapon changed."}, {"IAPTITLE", "Store"},
        {"IAPERROR", "The purchase did not go through."}, {"Loading", "Loading..."},
        {"Scene0_hint", "Calm reef"}, {"Scene1_hint", "Double coins"}, {"Scene2_hint", "Deep water"},
        {"SceneSpeciality", "Speciality"}, {"Sorry", "Sorry"}, {"Gem is not enough", "Not enough gems."},
        {"Money is not enough", "Not enough coins."}, {"Cancel", "Cancel"}, {"Confirm", "Confirm"},
        {"buy use gem", "Buy with gems?"}, {"buy", "Buy"}};
    PlistMap table;
    for (const auto& [key, text] : texts)
        table[key] = text;
    out.write("LocalizedString.plist", plistText(table));
}

} // namespace

void writeData(Output& out)
{
    writeTables(out);
    writeProbability(out);
    writeChestFish(out);
    writeTracks(out);
    writeLibraries(out);
    writeAchievements(out);
    writeStrings(out);
}

} // namespace assets
