/*
 * Generates the game's data files and hands each one to Output::write: CSV balance tables, scene
 * settings, spawn chances, fish tracks and track libraries, localized strings, the chest-fish
 * settings and the JSON chest tables. writeData runs the writers in sequence. The writers shown
 * here build their text from constants in this file, or from seeds taken from loop indices, so
 * their output is the same on every run. Some files name other files by their file name, such as
 * the scene settings naming the CSVs and a track plist, so those strings must stay in step with
 * the names passed to out.write.
 */
#include "assets/bundle/Bundle.h"

#include "analytics/CipherRoutines.h"
#include "assets/writers/PlistWriter.h"

#include <json/value.h>
#include <json/writer.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <tuple>

namespace assets {

namespace {

    std::string number(double value)
    {
        char text[32];
        // %g drops trailing zeros: 1.0 becomes "1", 0.8 stays "0.8" and 1.5 stays "1.5". The
        // 32-byte buffer holds any value %g prints.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    // Records separated by carriage returns, on one line, header first.
    std::string csv(const std::vector<std::vector<std::string>>& rows)
    {
        std::string text;
        for (const auto& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Fields are joined without quoting or escaping, so no field may contain a comma
                // or a carriage return.
                text += (i ? "," : "") + row[i];
            }
            // Every record ends with '\r', the header and the last record included.
            text += '\r';
        }
        return text;
    }

    // Writes the attack, fish and incentive tables, then three scene settings that refer to those
    // tables by file name.
    void writeTables(Output& out)
    {
        std::vector<std::vector<std::string>> attack { { "attackId", "attackType", "costMoney", "cofficientA",
            "cofficientB", "energy", "judgeCountMax", "shootIntervalMin", "maxShootDistance", "alfaPathWidth",
            "alfaRadius", "betaCannonRadius", "betaCannonAngle", "betaPathWidth", "betaRadius", "flySpeed",
            "explodeSpeed" } };
        // Appends 15 StimulateUnit columns, so the header has 17 + 15 = 32 columns; each row below
        // must supply exactly that many fields.
        for (int i = 1; i <= 15; ++i) {
            attack[0].push_back("StimulateUnit" + std::to_string(i));
        }
        for (int level = 1; level <= 7; ++level) {
            // For each level, attackId, costMoney and energy all equal the level, and alfaRadius
            // is 25 + 5 × level (level 7 gives 60). That makes 17 fields, and the loop adds 15
            // zeros.
            std::vector<std::string> row { std::to_string(level), "0", std::to_string(level), "1", "1",
                std::to_string(level), "1", "0.2", "480", "20", std::to_string(25 + 5 * level), "0", "0", "0",
                "0", "400", "1" };
            for (int i = 1; i <= 15; ++i) {
                row.push_back("0");
            }
            attack.push_back(row);
        }
        out.write("attackTable.csv", csv(attack));

        std::vector<std::vector<std::string>> fish { { "fishId", "fishName", "fishScore", "intrinsicValue",
            "weapon1Expect", "weapon2Expect", "weapon3Cluster", "weapon3Weight", "weapon4Cluster",
            "weapon4Weight", "weapon5Expect", "weapon6Cluster", "weapon6Weight", "weapon7Cluster",
            "weapon7Weight" } };
        const std::vector<std::pair<const char*, int>> scores = { { "SmallFishActor", 2 },
            { "CroakerActor", 3 }, { "AngleFishActor", 4 }, { "PufferActor", 5 }, { "AmphiprionActor", 6 },
            { "BreamActor", 8 }, { "PorgyActor", 10 }, { "GrouperFishActor", 15 }, { "ChelonianActor", 20 },
            { "LanternActor", 12 }, { "RayActor", 25 }, { "SharkActor", 40 }, { "MarlinsFishActor", 50 },
            { "PomfretActor", 7 } };
        int id = 1;
        // Ids follow list order from 1, not score order, so PomfretActor gets id 14 with a score
        // of 7. fishScore and intrinsicValue get the same number, and 11 ones fill the other 11 of
        // the 15 columns.
        for (const auto& [name, score] : scores) {
            std::vector<std::string> row { std::to_string(id++), name, std::to_string(score),
                std::to_string(score) };
            for (int i = 0; i < 11; ++i) {
                row.push_back("1");
            }
            fish.push_back(row);
        }
        out.write("fishTable.csv", csv(fish));
        out.write(
            "incentiveTable.csv", csv({ { "StimulateID", "NoFeedbackPro" }, { "1", "10" }, { "2", "20" } }));

        // Only stage 2 differs: it gets oddNumber 2 and Track2.plist, while stages 1 and 3 both
        // use Track1.plist.
        for (int stage = 1; stage <= 3; ++stage) {
            out.write("sceneSetting" + std::to_string(stage) + ".plist",
                plistXml(PlistDictionary { { "stageNumber", std::to_string(stage) },
                    { "oddNumber", stage == 2 ? "2" : "1" },
                    { "trackFileName", "Track" + std::to_string(stage == 2 ? 2 : 1) + ".plist" },
                    { "attackTable", "attackTable.csv" }, { "fishTable", "fishTable.csv" },
                    { "incentiveTable", "incentiveTable.csv" }, { "useNewWeapon", "1" },
                    { "useNewPath", "1" } }));
        }
    }

    // Cumulative spawn chances per stage: mostly small fish, the big sheet's
    // fish (shark, or marlin on stage 2) rare.
    void writeProbability(Output& out)
    {
        // The percentages are cumulative and end at 100, so each fish's own chance is the step
        // from the row before. CroakerActor gets 30 − 18 = 12%, and the last fish gets 100 − 95 =
        // 5%. The stages differ only in which name the last row carries.
        auto rows = [](const char* big) {
            const std::vector<std::pair<const char*, int>> percents = { { "SmallFishActor", 18 },
                { "CroakerActor", 30 }, { "AngleFishActor", 40 }, { "AmphiprionActor", 50 },
                { "BreamActor", 58 }, { "PufferActor", 64 }, { "PomfretActor", 68 }, { "PorgyActor", 74 },
                { "LanternActor", 80 }, { "GrouperFishActor", 85 }, { "ChelonianActor", 90 },
                { "RayActor", 95 }, { big, 100 } };
            PlistArray list;
            for (const auto& [name, percent] : percents) {
                // Each row is a two-element array holding the actor name and its cumulative
                // percent as text.
                list.push_back(PlistArray { name, std::to_string(percent) });
            }
            return list;
        };
        out.write("probability.plist",
            plistXml(PlistDictionary { { "stage1", rows("SharkActor") },
                { "stage2", rows("MarlinsFishActor") }, { "stage3", rows("SharkActor") } }));
    }

    // Emits the same three fish rows twice: as ChestFish.plist, and as a hand-built JSON document
    // that is enciphered, Base64-encoded and written to ChestFish.num.
    void writeChestFish(Output& out)
    {
        // Row 0 also gives the daily reward's golden groups their strength.
        const std::vector<std::tuple<const char*, bool, int, int, double>> rows
            = { { "SharkActor", true, 30, 30, 1.0 }, { "MarlinsFishActor", true, 30, 40, 0.8 },
                  { "RayActor", false, 0, 25, 1.0 } };
        PlistArray plist;
        std::string json = "{\"root\":[";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [name, colour, colourRandom, maximum, capture] = rows[i];
            plist.push_back(PlistDictionary { { "FishName", name }, { "isColor", colour ? "true" : "false" },
                { "ColorRandom", std::to_string(colourRandom) }, { "Maximum", std::to_string(maximum) },
                { "CaptureRandom", number(capture) } });
            // Twelve prizes, each drawable: five draws always leave a positive sum.
            // Appended piece by piece: GCC 12 warns about "," + std::string (-Wrestrict).
            json += i ? ",{\"Maximum\":" : "{\"Maximum\":";
            json += std::to_string(maximum) + ",\"Reward\":[";
            const char* types[] = { "Gold", "Exp", "Laser", "ToxicWeapon" };
            for (int r = 0; r < 12; ++r) {
                // The prize's type is picked by r % 4. Gold (r = 0, 4, 8) pays 500, 1000 and 1500,
                // Exp pays 50, and Laser and ToxicWeapon each pay 1. Random runs 12, 10, 8, 6 and
                // GetRandom runs 10, 8, 6, 4 across the four types.
                const int amount = r % 4 == 0 ? 500 * (r / 4 + 1) : (r % 4 == 1 ? 50 : 1);
                json += r ? ",{\"Type\":\"" : "{\"Type\":\"";
                json += std::string(types[r % 4]) + "\",\"Num\":" + std::to_string(amount)
                    + ",\"Random\":" + std::to_string(12 - r % 4 * 2)
                    + ",\"GetRandom\":" + std::to_string(10 - r % 4 * 2) + "}";
            }
            json += "]}";
        }
        json += "]}";
        out.write("ChestFish.plist", plistXml(plist));

        // The first call's result sizes the output buffer, and the second call fills that buffer
        // from the JSON bytes.
        const std::size_t padded = XXTEAEncrypt(nullptr, nullptr, json.size(), nullptr);
        std::vector<std::uint8_t> enciphered(padded);
        XXTEAEncrypt(
            reinterpret_cast<const std::uint8_t*>(json.data()), enciphered.data(), json.size(), nullptr);
        // Uses the same two-step pattern: the first call gives the encoded length, and the second
        // writes into the string's own storage, which must already be that long.
        std::string text(Base64Encode(enciphered.data(), nullptr, enciphered.size()), '\0');
        Base64Encode(enciphered.data(), text.data(), enciphered.size());
        out.write("ChestFish.num", text);
    }

    using Members = std::vector<std::pair<const char*, std::string>>;

    // Turns each member into an Offset entry with radiusOffset 0. When there are no members the
    // Offset key is left out entirely, rather than written as an empty array. upFirst becomes
    // onTheRrc as "1" or "0".
    PlistValue pathEntry(
        const PlistArray& radius, int speed, int pattern, bool upFirst, const Members& members)
    {
        PlistArray offsets;
        for (const auto& [actor, offset] : members) {
            offsets.push_back(
                PlistDictionary { { "offset", offset }, { "actorname", actor }, { "radiusOffset", "0" } });
        }
        PlistDictionary entry { { "Radius", radius }, { "speed", std::to_string(speed) },
            { "MoveDict", std::to_string(pattern) }, { "onTheRrc", upFirst ? "1" : "0" } };
        if (!offsets.empty()) {
            entry.emplace_back("Offset", offsets);
        }
        return entry;
    }

    // The paths of the prize, centred and tutorial groups.
    PlistValue path(int seed, const Members& members)
    {
        PlistArray radius;
        for (int i = 0; i < 3; ++i) {
            // Each of the three radius points is taken from the seed: x is one of 120, 140, 160,
            // 180, and y is one of 80, 95, 110. Seed 36 (track 5, path 1) gives (120, 80), (140,
            // 95) and (160, 110).
            radius.push_back(pointText(120 + 20 * ((seed + i) % 4), 80 + 15 * ((seed * 3 + i) % 3)));
        }
        // Speed is 40 + 5 × (seed % 5), so 40 to 60, and the pattern is seed % 4, so 0 to 3. Seed
        // 36 gives speed 45 and pattern 0.
        return pathEntry(radius, 40 + 5 * (seed % 5), seed % 4, false, members);
    }

    // One way a normal spawn crosses the sea: the free-swim pattern (0
    // straight across, 1 half-ellipse waves along the entry line, 2 one
    // loop out from the edge and back), the path's speed, the radius of its
    // waves or loop, and whether a wave starts upwards.
    struct Swim {
        int pattern;
        int speed;
        // Written as the path's only Radius point.
        int rx, ry;
        bool upFirst;
    };

    // These are the numbers written as MoveDict, matching the three swims described above.
    enum { kStraight = 0, kWaves = 1, kLoop = 2 };

    // The normal spawns' tracks, by size class: the picked fish swims at
    // each member's offset, whatever the member names, on one of three
    // swims. Every fish enters in a band about the middle of the screen;
    // the waves, the loops and the schools' height spread them over it. A
    // school keeps its shape on the straight and wave swims, so the pair of
    // medium fish sits further apart than the largest of them is long (a
    // loop would draw members on rings of different sizes: only the small
    // fish and the puffer loop). The speeds bring a fish across in 10 to
    // 30 s, which keeps the six entries of a wave every 6 s at about 20 to
    // 55 fish on the field.
    struct NormalTrack {
        Members members;
        std::array<Swim, 3> swims;
    };

    const std::array<NormalTrack, 4>& normalTracks()
    {
        // A function-local static, built once on first use and then shared by every later call;
        // index n − 1 serves tracks 1 to 4.
        static const std::array<NormalTrack, 4> tracks = {
            // Small fish: a school of three.
            NormalTrack { { { "SmallFishActor", pointText(0, 0) }, { "SmallFishActor", pointText(-42, 30) },
                              { "SmallFishActor", pointText(-42, -30) } },
                { Swim { kWaves, 290, 220, 80, true }, Swim { kWaves, 280, 110, 110, false },
                    Swim { kLoop, 220, 150, 110, false } } },
            // Medium fish: a pair.
            NormalTrack { { { "CroakerActor", pointText(0, 35) }, { "CroakerActor", pointText(-160, -35) } },
                { Swim { kStraight, 140, 100, 80, false }, Swim { kWaves, 220, 120, 100, false },
                    Swim { kWaves, 220, 120, 100, true } } },
            // The big fish of the stage, alone.
            NormalTrack { { { "SharkActor", pointText(0, 0) } },
                { Swim { kStraight, 160, 100, 80, false }, Swim { kWaves, 200, 140, 100, true },
                    Swim { kWaves, 200, 140, 100, false } } },
            // The puffer, alone.
            NormalTrack { { { "PufferActor", pointText(0, 0) } },
                { Swim { kStraight, 170, 100, 80, false }, Swim { kWaves, 260, 110, 110, true },
                    Swim { kLoop, 220, 150, 110, false } } },
        };
        return tracks;
    }

    // Writes two identical sets of numbered tracks (prefixes 1 and 2), then the two special-fish
    // track files.
    void writeTracks(Output& out)
    {
        const Members school
            = { { "SmallFishActor", pointText(0, 0) }, { "SmallFishActor", pointText(-30, 20) },
                  { "SmallFishActor", pointText(-30, -20) }, { "SmallFishActor", pointText(-60, 0) } };
        const Members withShark = { { "SharkActor", pointText(0, 0) },
            { "SmallFishActor", pointText(-120, 30) }, { "SmallFishActor", pointText(-120, -30) } };
        const Members none;
        for (int prefix : { 1, 2 }) {
            for (int n = 1; n <= 25; ++n) {
                // Skips 16 to 20, so each prefix writes 20 files.
                if (n > 15 && n < 21) {
                    continue;
                }
                PlistDictionary paths;
                for (int p = 1; p <= 3; ++p) {
                    // Tracks 1 to 4 come from the table: Path p takes swim p − 1 and a single
                    // radius point.
                    if (n <= 4) {
                        const NormalTrack& track = normalTracks()[static_cast<std::size_t>(n - 1)];
                        const Swim& swim = track.swims[static_cast<std::size_t>(p - 1)];
                        paths.emplace_back("Path" + std::to_string(p),
                            pathEntry(PlistArray { pointText(swim.rx, swim.ry) }, swim.speed, swim.pattern,
                                swim.upFirst, track.members));
                        continue;
                    }
                    // Tracks 23 and 25 get the shark and its escort. Tracks 10 and 15 get no
                    // members, so their paths carry no Offset key. All the rest get the four-fish
                    // school.
                    const Members& members = n == 23 || n == 25 ? withShark
                        : n == 10 || n == 15                    ? none
                                                                : school;
                    // The seed n × 7 + p differs for each path and each track, and that gives each
                    // path its own radius, speed and pattern.
                    paths.emplace_back("Path" + std::to_string(p), path(n * 7 + p, members));
                }
                out.write(
                    "Track" + std::to_string(prefix) + "_" + std::to_string(n) + ".plist", plistXml(paths));
            }
        }
        for (const char* name : { "TrackJadePerch.plist", "TrackGoldenTrout.plist" }) {
            PlistDictionary paths;
            // A special fish crosses on a gentle wave at a medium fish's
            // pace, so it is on the field long enough to chase but leaves.
            for (int p = 1; p <= 2; ++p) {
                // Path 1 starts its wave upward and Path 2 downward; both share one radius, one
                // speed and one member at the origin.
                paths.emplace_back("Path" + std::to_string(p),
                    pathEntry(PlistArray { pointText(140, 90) }, 150, kWaves, p == 1, { { "", pointText(0, 0) } }));
            }
            out.write(name, plistXml(PlistDictionary { { "Track1", paths } }));
        }
    }

    // A fish swimming across the screen on a Bezier curve, the one kind of
    // movement every library here uses.
    PlistValue crossing(int actor, int seed)
    {
        // The heights range over 40 to 279. Seed 11 gives y0 = 40 + 583 % 240 = 143 and y1 = 40 +
        // 1067 % 240 = 147. Being odd, it runs right to left from x 560 to −80, with time 10 + 11
        // % 5 = 11.
        const int y0 = 40 + (seed * 53) % 240, y1 = 40 + (seed * 97) % 240;
        const bool leftToRight = seed % 2 == 0;
        const int x0 = leftToRight ? -80 : 560, x1 = leftToRight ? 560 : -80;
        // Each control point lies halfway between its end's height and 160, which bends the curve
        // toward the middle. controlPoint3 and controlPoint4 repeat controlPoint2.
        PlistDictionary move { { "type", "4" }, { "action", "0" }, { "startPosition", pointText(x0, y0) },
            { "endPosition", pointText(x1, y1) }, { "controlPoint", pointText(160, (y0 + 160) / 2) },
            { "controlPoint2", pointText(320, (y1 + 160) / 2) },
            { "controlPoint3", pointText(320, (y1 + 160) / 2) },
            { "controlPoint4", pointText(320, (y1 + 160) / 2) }, { "time", std::to_string(10 + seed % 5) } };
        // actorName holds the actor index as text, not a class name.
        return PlistDictionary { { "actorType", "0" }, { "actorName", std::to_string(actor) },
            { "type", "4" }, { "initPos", pointText(x0, y0) }, { "moveData", move } };
    }

    // Builds one wave per actor, each on its own crossing, and a single screen whose units start
    // the waves in turn.
    PlistValue library(const std::vector<int>& actors, int seed)
    {
        PlistArray waves, units;
        for (std::size_t i = 0; i < actors.size(); ++i) {
            waves.push_back(PlistDictionary {
                { "shipArray", PlistArray { crossing(actors[i], seed + static_cast<int>(i)) } },
                { "isSingle", "1" }, { "loopCount", "3" }, { "delay", "1" } });
            units.push_back(PlistDictionary {
                { "delay", number(1.5 * static_cast<double>(i)) }, { "fishWaveIdx", std::to_string(i) } });
        }
        return PlistDictionary { { "shipTrack", waves },
            { "screenData", PlistArray { PlistDictionary { { "unitArray", units } } } },
            { "delayBetweenScreen", "30" } };
    }

    void writeLibraries(Output& out)
    {
        for (int stage = 1; stage <= 3; ++stage) {
            for (int n = 1; n <= 4; ++n) {
                char name[64];
                // %02d zero-pads the number: stage 1 with n = 3 gives track103.tracklib.
                std::snprintf(name, sizeof name, "track%d%02d.tracklib", stage, n);
                // Only the last actor depends on the stage. The four libraries of a stage differ
                // only in their seed, stage × 10 + n, so track203 uses seed 23.
                const int big = stage == 2 ? 12 : 11;
                out.write(name, plistXml(library({ 0, 1, 2, 3, 4, 5, 6, 7, 9, big }, stage * 10 + n)));
            }
        }
        // The menu's demo fish: small-sheet kinds only.
        out.write("BeginGame.tracklib", plistXml(library({ 0, 1, 2, 3, 5, 6 }, 3)));
    }

    // The game's strings in English, Simplified Chinese, Traditional Chinese
    // and Japanese; the language tables take the resolver's "_cn", "_tr" and
    // "_jp" names.
    struct Text {
        const char* key;
        const char* en;
        const char* cn;
        const char* tr;
        const char* jp;
    };

    // Keys are case-sensitive, so "cancel" and "Cancel" are separate entries, each written in this
    // order to every table.
    const Text kTexts[] = {
        { "offlineget", "While you were away you earned", "离线期间您获得了", "離線期間您獲得了",
            "留守中に獲得しました" },
        { "extergain", "Bonus", "额外奖励", "額外獎勵", "ボーナス" },
        { "title", "Velorin", "Velorin", "Velorin", "Velorin" },
        { "cancel", "Cancel", "取消", "取消", "キャンセル" },
        { "Unlock this Stage", "Unlock this stage?", "解锁这个关卡吗？", "解鎖這個關卡嗎？",
            "このステージを解放しますか？" },
        { "The State have been unlocked", "The stage is unlocked.", "关卡已解锁。", "關卡已解鎖。",
            "ステージが解放されました。" },
        { "OK", "OK", "确定", "確定", "OK" },
        { "Write a review comments", "Write a review", "写评论", "寫評論", "レビューを書く" },
        { "Don't ask again", "Don't ask again", "不再询问", "不再詢問", "今後表示しない" },
        { "Advantage", "I like it", "我喜欢", "我喜歡", "気に入った" },
        { "Disadvantage", "Could be better", "还可以更好", "還可以更好", "もっと良くできる" },
        { "Super Weapon First Use Tip", "Tap the super weapon to fire it.", "点击超级武器即可发射。",
            "點擊超級武器即可發射。", "スーパーウェポンをタップして発射しよう。" },
        { "Super Weapon Is Full Tip", "The super weapon is charged!", "超级武器已充满！", "超級武器已充滿！",
            "スーパーウェポンのチャージ完了！" },
        { "Confusion Shells already equipped", "Confusion shells already equipped", "已装备迷惑弹",
            "已裝備迷惑彈", "混乱弾を装備済み" },
        { "Confusion Shells already equipped.", "Confusion shells already equipped.", "已装备迷惑弹。",
            "已裝備迷惑彈。", "混乱弾を装備済みです。" },
        { "Enhanced shells already equipped.", "Enhanced shells already equipped.", "已装备强化弹。",
            "已裝備強化彈。", "強化弾を装備済みです。" },
        { "slower fish to earn big bucks!", "Slow fish earn big coins!", "减慢鱼的速度，赚大钱！",
            "減慢魚的速度，賺大錢！", "魚を遅くして大もうけ！" },
        { "Using Special Shells requires special ammunition.", "Special shells need special ammunition.",
            "特殊炮弹需要特殊弹药。", "特殊砲彈需要特殊彈藥。", "特殊弾には専用の弾薬が必要です。" },
        { "Obtain Special Shells from Prize Draws", "Win special shells in prize draws.",
            "在抽奖中赢取特殊炮弹。", "在抽獎中贏取特殊砲彈。", "抽選で特殊弾を手に入れよう。" },
        { "Enhanced shells is able to greatly increasing fish catching.",
            "Enhanced shells catch far more fish.", "强化弹能捕到更多的鱼。", "強化彈能捕到更多的魚。",
            "強化弾ならもっと多くの魚が捕れます。" },
        { "change supperWeapon", "Change super weapon", "更换超级武器", "更換超級武器",
            "スーパーウェポンを変更" },
        { "Tutorial Text Begin", "Welcome! Let's learn to fish.", "欢迎！我们来学习捕鱼吧。",
            "歡迎！我們來學習捕魚吧。", "ようこそ！釣りを覚えよう。" },
        { "Tutorial Text Confirm Skip", "Skip the tutorial?", "跳过教学吗？", "跳過教學嗎？",
            "チュートリアルをスキップしますか？" },
        { "EnterShop", "Out of coins? Visit the shop.", "金币不够了？去商店看看。",
            "金幣不夠了？去商店看看。", "コインが足りない？ショップへどうぞ。" },
        { "EnterShop1", "Visit the shop for more.", "去商店获取更多。", "去商店獲取更多。",
            "ショップでもっと手に入れよう。" },
        { "newscene2", "Stage 2 can now be unlocked!", "第二关可以解锁了！", "第二關可以解鎖了！",
            "ステージ2のロックを解除できます！" },
        { "newscene3", "Stage 3 is open!", "第三关已开放！", "第三關已開放！", "ステージ3が開きました！" },
        // Each text says what its chapter asks and agrees with the finger
        // of its step: the cannon's level buttons (2.2), the Laser button
        // (5.1, 5.2).
        { "Tutorial Text Step 1", "Tap the water to fire a net. Catch all the fish!",
            "点击水面发射渔网，把鱼全部捕到！", "點擊水面發射漁網，把魚全部捕到！",
            "水面をタップして網を撃とう。魚を全部捕まえて！" },
        { "Tutorial Text Step 2.1", "These fish are tougher. Try to catch them!", "这些鱼更难捕，试试看！",
            "這些魚更難捕，試試看！", "この魚は手ごわいよ。捕まえてみよう！" },
        { "Tutorial Text Step 2.2", "Net too weak? Raise the cannon's level with these buttons.",
            "渔网太弱？用这些按钮提升炮台等级。", "漁網太弱？用這些按鈕提升砲台等級。",
            "網が弱い？このボタンで大砲のレベルを上げよう。" },
        { "Tutorial Text Step 3", "Catch the small fish. The shark is too big for your nets!",
            "捕小鱼吧，鲨鱼太大，渔网捕不到！", "捕小魚吧，鯊魚太大，漁網捕不到！",
            "小さな魚を捕まえよう。サメは網には大きすぎる！" },
        { "Tutorial Text Step 4", "A level 7 cannon! Its big nets catch big fish. Shots cost more.",
            "7级炮台！大网能捕大鱼，但每发更贵。", "7級砲台！大網能捕大魚，但每發更貴。",
            "レベル7の大砲！大きな網で大物が捕れる。一発の費用は上がる。" },
        { "Tutorial Text Step 5.1", "A shark! Laser is charging. When the laser cannon rises, tap the shark.",
            "鲨鱼来了！激光正在充能，激光炮升起后点击鲨鱼。", "鯊魚來了！激光正在充能，激光砲升起後點擊鯊魚。",
            "サメだ！レーザーを充電中。レーザー砲が出たらサメをタップ。" },
        { "Tutorial Text Step 5.2", "Missed it! Laser charges again: then tap the shark.",
            "没打中！激光再次充能，然后点击鲨鱼。", "沒打中！激光再次充能，然後點擊鯊魚。",
            "外れた！レーザーをもう一度充電したらサメをタップ。" },
        { "Tutorial Text Step 5.3", "Well done! The laser takes any fish.", "干得好！激光能捕到任何鱼。",
            "幹得好！激光能捕到任何魚。", "よくできました！レーザーはどんな魚も捕まえる。" },
        { "EnterShopBuy_FreeSave",
            "Buy the super weapon storage? It keeps up to 3 charged super weapons until you fire them.",
            "购买超级武器储存吗？它最多可保存3次充满的超级武器，随时发射。",
            "購買超級武器儲存嗎？它最多可保存3次充滿的超級武器，隨時發射。",
            "スーパーウェポン保管庫を買いますか？満タンのスーパーウェポンを3回分まで保管できます。" },
        { "Super Weapon Is Unuseful Tip", "The super weapon is not ready.", "超级武器尚未就绪。",
            "超級武器尚未就緒。", "スーパーウェポンはまだ使えません。" },
        { "Supper Weapon Change Tip", "Super weapon changed.", "已更换超级武器。", "已更換超級武器。",
            "スーパーウェポンを変更しました。" },
        { "IAPTITLE", "Store", "商店", "商店", "ストア" },
        { "IAPERROR", "The purchase did not go through.", "购买未成功。", "購買未成功。",
            "購入できませんでした。" },
        { "Loading", "Loading...", "加载中…", "載入中…", "読み込み中…" },
        { "Scene0_hint", "Calm reef", "平静的珊瑚礁", "平靜的珊瑚礁", "穏やかなサンゴ礁" },
        { "Scene1_hint", "Double coins", "双倍金币", "雙倍金幣", "コイン2倍" },
        { "Scene2_hint", "Deep water", "深海", "深海", "深海" },
        // Beside the stage's special fish, in a box 80 points wide (200 on a
        // tablet): words that wrap between them, not inside one.
        { "SceneSpeciality", "Special fish", "特色", "特色", "特徴" },
        { "Sorry", "Sorry", "抱歉", "抱歉", "申し訳ありません" },
        { "Gem is not enough", "Not enough gems.", "宝石不足。", "寶石不足。", "宝石が足りません。" },
        { "Money is not enough", "Not enough coins.", "金币不足。", "金幣不足。", "コインが足りません。" },
        { "Cancel", "Cancel", "取消", "取消", "キャンセル" },
        { "Confirm", "Confirm", "确认", "確認", "確認" },
        { "buy use gem", "Buy with gems?", "用宝石购买吗？", "用寶石購買嗎？", "宝石で購入しますか？" },
        { "buy", "Buy", "购买", "購買", "購入" },
        // The units the unlock dialog's prices count in, after the number.
        { "gems", "gems", "宝石", "寶石", "宝石" },
        { "coins", "coins", "金币", "金幣", "コイン" },
        // The about screen's title.
        { "About", "About", "关于", "關於", "について" },
        { "SuperBullet", "Super shells", "超级炮弹", "超級砲彈", "スーパー弾" },
        { "BuySuperBulletPrompt", "Buy super shells?", "购买超级炮弹吗？", "購買超級砲彈嗎？",
            "スーパー弾を購入しますか？" },
        { "BUY_SUCCESS", "You bought %s. %s", "您购买了%s。%s", "您購買了%s。%s", "%sを購入しました。%s" },
        { "Bullet1_Name", "Enhanced shells", "强化弹", "強化彈", "強化弾" },
        { "Equipment_prompt", "They are ready in your backpack.", "已放入您的背包。", "已放入您的背包。",
            "バックパックに入りました。" },
        { "ResetHelp", "Show the help again?", "重新显示帮助吗？", "重新顯示幫助嗎？",
            "ヘルプをもう一度表示しますか？" },
        { "DEFAULT_NOTICE", "Welcome to Velorin! Good fishing.", "欢迎来到Velorin！祝您捕鱼愉快。",
            "歡迎來到Velorin！祝您捕魚愉快。", "Velorinへようこそ！大漁を祈ります。" },
        // The login page that no browser took.
        { "Browser Not Opened", "The browser could not be opened.", "无法打开浏览器。", "無法開啟瀏覽器。",
            "ブラウザを開けませんでした。" },
        { "Connect Server", "Connecting to the server...", "正在连接服务器…", "正在連接伺服器…",
            "サーバーに接続中…" },
    };

    void writeStrings(Output& out)
    {
        // A pointer to a member picks the language column, so all four tables share the same keys
        // in the same order.
        const std::pair<const char*, const char * Text::*> languages[] = {
            { "LocalizedString.plist", &Text::en },
            { "LocalizedString_cn.plist", &Text::cn },
            { "LocalizedString_tr.plist", &Text::tr },
            { "LocalizedString_jp.plist", &Text::jp },
        };
        for (const auto& [name, language] : languages) {
            PlistDictionary table;
            for (const Text& text : kTexts) {
                table.emplace_back(text.key, text.*language);
            }
            out.write(name, plistXml(table));
        }
    }

    // The daily chests' default tables: the same prizes as the tables built
    // into the game, so a first run without cached or downloaded data draws
    // exactly what it would draw with no file at all.
    struct Prize {
        int kind;
        int amount;
    };
    struct Entry {
        int weight;
        std::vector<Prize> prizes;
    };
    using PrizeList = std::vector<Entry>;

    // Each chest has three weighted lists, and each entry's weight picks it and its prizes. In
    // every list the weights add up to 100: 20 + 30 + 50, then 5 + 5 + 10 + 10 + 20 + 20 + 30,
    // then a single 100.
    const std::pair<const char*, std::array<PrizeList, 3>> kChests[] = {
        { "copperChest",
            { PrizeList { { 20, { { 100, 7 }, { 900, 0 } } }, { 30, { { 120, 10 }, { 900, 0 } } },
                  { 50, { { 140, 10 }, { 140, 15 }, { 900, 0 } } } },
                PrizeList { { 5, { { 140, 30 }, { 80, 5 } } }, { 5, { { 140, 30 }, { 150, 1 } } },
                    { 10, { { 140, 25 }, { 90, 7 } } }, { 10, { { 140, 20 }, { 900, 0 } } },
                    { 20, { { 150, 1 }, { 900, 0 } } }, { 20, { { 140, 15 }, { 900, 0 } } },
                    { 30, { { 140, 10 }, { 110, 10 } } } },
                PrizeList { { 100, { { 140, 50 }, { 70, 5 }, { 900, 0 } } } } } },
        { "silverChest",
            { PrizeList { { 20, { { 140, 30 }, { 900, 0 } } }, { 30, { { 100, 7 }, { 900, 0 } } },
                  { 50, { { 140, 15 }, { 140, 20 }, { 110, 10 }, { 900, 0 } } } },
                PrizeList { { 5, { { 140, 50 }, { 50, 1 } } }, { 5, { { 140, 45 }, { 20, 1 } } },
                    { 10, { { 150, 1 }, { 70, 5 } } }, { 10, { { 140, 40 }, { 80, 5 } } },
                    { 20, { { 140, 30 }, { 150, 2 }, { 900, 0 } } },
                    { 20, { { 140, 25 }, { 140, 35 }, { 900, 0 } } },
                    { 30, { { 140, 15 }, { 140, 20 }, { 90, 7 } } } },
                PrizeList { { 100, { { 140, 80 }, { 60, 5 }, { 40, 1 }, { 900, 0 } } } } } },
        { "goldChest",
            { PrizeList { { 20, { { 150, 2 }, { 900, 0 } } }, { 30, { { 140, 40 }, { 90, 7 } } },
                  { 50, { { 140, 30 }, { 100, 7 } } } },
                PrizeList { { 5, { { 10, 2 }, { 10, 1 }, { 900, 0 } } }, { 5, { { 160, 3 }, { 20, 1 } } },
                    { 10, { { 140, 60 }, { 50, 1 } } }, { 10, { { 10, 1 }, { 40, 1 } } },
                    { 20, { { 140, 50 }, { 60, 5 } } }, { 20, { { 150, 2 }, { 70, 5 } } },
                    { 30, { { 140, 45 }, { 80, 5 } } } },
                PrizeList { { 100, { { 140, 100 }, { 10, 2 }, { 160, 3 }, { 900, 0 } } } } } },
    };

    // Serializes kChests into one JSON document. Each list records its entry count in arraycount
    // next to randdata, and each entry records its prize count next to reward.
    void writeChestData(Output& out)
    {
        Json::Value root(Json::objectValue);
        root["version"] = 1;
        for (const auto& [chest, lists] : kChests) {
            Json::Value& table = root[chest];
            for (std::size_t l = 0; l < lists.size(); ++l) {
                // The lists are named randList1 to randList3, by their 1-based index.
                Json::Value& list = table["randList" + std::to_string(l + 1)];
                list["arraycount"] = static_cast<int>(lists[l].size());
                // The member is set to an array before anything is appended, so it is an array
                // from the start.
                Json::Value& entries = list["randdata"] = Json::Value(Json::arrayValue);
                for (const Entry& entry : lists[l]) {
                    Json::Value item;
                    item["randnum"] = entry.weight;
                    item["arraycount"] = static_cast<int>(entry.prizes.size());
                    // Set the same way as randdata, before its prizes are appended.
                    Json::Value& rewards = item["reward"] = Json::Value(Json::arrayValue);
                    for (const Prize& prize : entry.prizes) {
                        Json::Value reward;
                        reward["rewardType"] = prize.kind;
                        reward["rewardNum"] = prize.amount;
                        rewards.append(reward);
                    }
                    entries.append(item);
                }
            }
        }
        // jsoncpp keeps members sorted by name, so the text is the same on every run.
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "  ";
        std::ostringstream text;
        // The writer is freed as soon as its single write finishes.
        std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter())->write(root, &text);
        // Ends the file with a newline, which the stream writer does not add.
        text << '\n';
        out.write("1.8.0chestRandData.json", text.str());
    }

    // The Weibo game platform's settings. The platform issues the key and
    // secret to each release; they belong to its build configuration, not to
    // the bundle made here, which leaves them empty (the platform then
    // refuses the calls).
    void writeWeiboSettings(Output& out)
    {
        out.write("WBPropertyList.plist",
            plistXml(PlistDictionary { { "appkey", "" }, { "appsecret", "" }, { "gamename", "Velorin" },
                { "iconurl", "" }, { "achievement", PlistArray {} } }));
    }

} // namespace

// Runs every writer in turn against the same Output.
void writeData(Output& out)
{
    writeTables(out);
    writeProbability(out);
    writeChestFish(out);
    writeChestData(out);
    writeWeiboSettings(out);
    writeTracks(out);
    writeLibraries(out);
    writeAchievements(out);
    writeStrings(out);
}

} // namespace assets
