// The achievement cards of "Achievement.plist": for each of the 47 goals a
// name and two lines saying what earns it (before and after), in every
// language the game speaks. The lines follow the conditions the player
// record tests, so a card tells the player what to do.
#include "assets/bundle/Bundle.h"

#include "assets/writers/PlistWriter.h"

#include <string>

namespace assets {

// Named rather than anonymous: the bundle's sources are compiled together
// in batches, where anonymous names of one file meet another's.
namespace achievement_texts {

    // One wording in English, Simplified Chinese, Traditional Chinese and
    // Japanese, in the order of the resource suffixes "", "_cn", "_tr", "_jp".
    struct Words {
        // Indexed by language in the same order as the suffixes array in writeAchievements, so
        // index 2 is always the Traditional Chinese text and is written under the "_tr" keys.
        const char* text[4];
    };

    // What a goal counts. A line holds "%" where the goal's amount goes.
    struct Kind {
        // Written under "ItemDescription<suffix>_none", the card's text while the goal is still
        // open.
        Words open; // not yet reached: what to do
        // Written under "ItemDescription<suffix>", the card's text once the goal is reached.
        Words reached; // what was done
    };

    // The amounts for this kind carry their own unit ("5 hours", "5小时"), so each line has only the
    // bare "%".
    const Kind kHours { { "Play for % in all", "累计游戏%", "累計遊戲%", "合計%プレイしよう" },
        { "Played for % in all", "已累计游戏%", "已累計遊戲%", "合計%プレイした" } };
    const Kind kLevel { { "Reach level %", "达到%级", "達到%級", "レベル%に到達しよう" },
        { "Reached level %", "已达到%级", "已達到%級", "レベル%に到達した" } };
    const Kind kCoins { { "Hold % coins", "拥有%金币", "擁有%金幣", "コインを%枚持とう" },
        { "Held % coins", "已拥有%金币", "已擁有%金幣", "コインを%枚持った" } };
    // Used with a title's own Words as the amount, so "%" becomes the title in the same language
    // as the line.
    const Kind kTitle { { "Earn the title %", "获得称号%", "獲得稱號%", "称号「%」を獲得しよう" },
        { "Earned the title %", "已获得称号%", "已獲得稱號%", "称号「%」を獲得した" } };
    const Kind kSpent { { "Spend % coins", "花费%金币", "花費%金幣", "コインを%枚使おう" },
        { "Spent % coins", "已花费%金币", "已花費%金幣", "コインを%枚使った" } };
    const Kind kGames { { "Play % games", "进行%局游戏", "進行%局遊戲", "%回プレイしよう" },
        { "Played % games", "已进行%局游戏", "已進行%局遊戲", "%回プレイした" } };
    const Kind kScore { { "Score % points in one game", "单局得到%分", "單局得到%分", "1ゲームで%点取ろう" },
        { "Scored % points in one game", "单局已得到%分", "單局已得到%分", "1ゲームで%点取った" } };
    const Kind kCatch { { "Catch % fish in one game", "单局捕获%条鱼", "單局捕獲%條魚", "1ゲームで魚を%匹捕まえよう" },
        { "Caught % fish in one game", "单局已捕获%条鱼", "單局已捕獲%條魚", "1ゲームで魚を%匹捕まえた" } };
    const Kind kBonus { { "Collect % bonuses", "获得%次奖励", "獲得%次獎勵", "ボーナスを%回獲得しよう" },
        { "Collected % bonuses", "已获得%次奖励", "已獲得%次獎勵", "ボーナスを%回獲得した" } };
    const Kind kShark { { "Catch a shark", "捕获一条鲨鱼", "捕獲一條鯊魚", "サメを捕まえよう" },
        { "Caught a shark", "已捕获一条鲨鱼", "已捕獲一條鯊魚", "サメを捕まえた" } };
    // Goal 33 fills "%" with the level "5" in both lines.
    const Kind kNewWaters { { "Reach level % to open stage 2", "达到%级开启第2关", "達到%級開啟第2關",
                                "レベル%でステージ2を開こう" },
        { "Opened stage 2 at level %", "已在%级开启第2关", "已在%級開啟第2關", "レベル%でステージ2を開いた" } };
    // None of these lines hold "%", and the goal's amount is empty, so filled returns each line
    // unchanged.
    const Kind kAll { { "Hold 100,000 coins and reach 43 goals", "拥有100,000金币并达成43个成就",
                          "擁有100,000金幣並達成43個成就", "コイン100,000枚と実績43個を達成しよう" },
        { "Reached 43 goals with 100,000 coins", "已拥有100,000金币并达成43个成就", "已擁有100,000金幣並達成43個成就",
            "コイン100,000枚と実績43個を達成した" } };
    // Goal 45, with an empty amount and no "%", like the other kinds without figures.
    const Kind kTutorial { { "Finish the tutorial", "完成教学", "完成教學", "チュートリアルを終えよう" },
        { "Finished the tutorial", "已完成教学", "已完成教學", "チュートリアルを終えた" } };
    // Goal 46. The open and reached lines differ in wording, not only in tense, so the card shows
    // a different text once it is reached.
    const Kind kSecret { { "A secret no one has found yet", "尚未有人发现的秘密", "尚未有人發現的秘密",
                             "まだ誰も見つけていない秘密" },
        { "Found the secret of the deep", "已发现深海的秘密", "已發現深海的秘密", "深海の秘密を見つけた" } };

    // The titles of play time, as the title lettering shows them.
    const Words kTitles[] = {
        { "Novice", "新手", "新手", "見習い" },
        { "Deckhand", "水手", "水手", "甲板員" },
        { "Angler", "钓客", "釣客", "釣り人" },
        { "Fisher", "渔夫", "漁夫", "漁師" },
        { "Skipper", "艇长", "艇長", "艇長" },
        { "Bosun", "水手长", "水手長", "甲板長" },
        { "First mate", "大副", "大副", "一等航海士" },
        { "Captain", "船长", "船長", "船長" },
        { "Commodore", "准将", "準將", "准将" },
        { "Admiral", "海军上将", "海軍上將", "提督" },
        { "Sea legend", "海洋传奇", "海洋傳奇", "海の伝説" },
    };

    // One card's content: its name and its two description lines, built from kind's lines with
    // amount put in place of "%".
    struct Goal {
        Words name;
        // Points at one of the Kind constants above; goal() never returns a null kind.
        const Kind* kind;
        Words amount; // what replaces "%" in the kind's lines
    };

    // For amounts written the same way in all four languages. For example, same("5") gives { "5",
    // "5", "5", "5" }.
    Words same(const char* text) { return { text, text, text, text }; }

    // Numbered as the record numbers its flags (0 to 46). Titles 0 to 10 are
    // goals 34 to 44 and are filled in below.
    const Goal kGoals[34] = {
        { { "Sea Legs", "初入大海", "初入大海", "船出" }, &kHours, { "1 hour", "1小时", "1小時", "1時間" } },
        { { "Tide Watcher", "观潮者", "觀潮者", "潮見" }, &kHours, { "5 hours", "5小时", "5小時", "5時間" } },
        { { "Old Salt", "老水手", "老水手", "古参の船乗り" }, &kHours, { "20 hours", "20小时", "20小時", "20時間" } },
        { { "Ocean Dweller", "海洋居民", "海洋居民", "海の住人" }, &kHours,
            { "100 hours", "100小时", "100小時", "100時間" } },
        { { "Rising Angler", "新星钓手", "新星釣手", "新星アングラー" }, &kLevel, same("5") },
        { { "Seasoned Angler", "熟练钓手", "熟練釣手", "熟練アングラー" }, &kLevel, same("15") },
        { { "Expert Angler", "专家钓手", "專家釣手", "達人アングラー" }, &kLevel, same("20") },
        { { "Master Angler", "大师钓手", "大師釣手", "名人アングラー" }, &kLevel, same("50") },
        { { "Full Purse", "钱袋满满", "錢袋滿滿", "満杯の財布" }, &kCoins, same("100,000") },
        { { "Treasure Chest", "宝箱", "寶箱", "宝箱" }, &kCoins, same("1,000,000") },
        { { "Sunken Fortune", "沉船宝藏", "沉船寶藏", "沈没船の財宝" }, &kCoins, same("50,000,000") },
        { { "Ocean of Gold", "黄金之海", "黃金之海", "黄金の海" }, &kCoins, same("99,999,999") },
        { { "Deckhand's Rank", "水手军衔", "水手軍銜", "甲板員の位" }, &kTitle, kTitles[1] },
        { { "Skipper's Rank", "艇长军衔", "艇長軍銜", "艇長の位" }, &kTitle, kTitles[4] },
        { { "Admiral's Rank", "上将军衔", "上將軍銜", "提督の位" }, &kTitle, kTitles[9] },
        { { "Living Legend", "活着的传奇", "活著的傳奇", "生ける伝説" }, &kTitle, kTitles[10] },
        { { "Powder Keg", "火药桶", "火藥桶", "火薬樽" }, &kSpent, same("50,000") },
        { { "Broadside", "舷炮齐射", "舷炮齊射", "一斉射撃" }, &kSpent, same("500,000") },
        { { "Armada", "无敌舰队", "無敵艦隊", "大艦隊" }, &kSpent, same("50,000,000") },
        { { "Endless Barrage", "连绵炮火", "連綿炮火", "止まない砲火" }, &kSpent, same("99,999,999") },
        { { "Regular", "常客", "常客", "常連" }, &kGames, same("10") },
        { { "Harbour Fixture", "港口常驻", "港口常駐", "港の顔" }, &kGames, same("100") },
        { { "Lifelong Fisher", "终身渔夫", "終身漁夫", "生涯漁師" }, &kGames, same("1,000") },
        { { "Lord of the Deep", "深海之主", "深海之主", "深海の王" }, &kAll, same("") },
        { { "Good Haul", "小有收获", "小有收穫", "まずまずの漁" }, &kScore, same("100") },
        { { "Great Haul", "大丰收", "大豐收", "大漁" }, &kScore, same("1,000") },
        { { "Record Haul", "破纪录的渔获", "破紀錄的漁獲", "記録的な大漁" }, &kScore, same("2,000") },
        { { "School Sweeper", "鱼群清扫者", "魚群清掃者", "群れ一掃" }, &kCatch, same("100") },
        { { "Net Master", "渔网大师", "漁網大師", "網の名人" }, &kCatch, same("400") },
        { { "Bonus Hunter", "奖励猎人", "獎勵獵人", "ボーナスハンター" }, &kBonus, same("5") },
        { { "Bonus Seeker", "奖励追寻者", "獎勵追尋者", "ボーナスシーカー" }, &kBonus, same("10") },
        { { "Bonus Master", "奖励大师", "獎勵大師", "ボーナスマスター" }, &kBonus, same("20") },
        { { "Shark Catcher", "捕鲨者", "捕鯊者", "サメ獲り" }, &kShark, same("") },
        { { "New Waters", "新的海域", "新的海域", "新しい海" }, &kNewWaters, same("5") },
    };
    // Goal 45, kept outside kGoals because it comes after the eleven title goals.
    const Goal kQuickLearner { { "Quick Learner", "学得真快", "學得真快", "飲み込みが早い" }, &kTutorial, same("") };
    // Goal 46, the last one; goal() returns it for any number from 46 up.
    const Goal kSecretGoal { { "Secret of the Deep", "深海之谜", "深海之謎", "深海の謎" }, &kSecret, same("") };

    // Goals 0 to 33 come from kGoals, 34 to 44 are the eleven titles, and 45 and 46 are the two
    // goals above.
    constexpr int kGoalCount = 47;
    // The first goal number built from kTitles; it is also the count of entries in kGoals.
    constexpr int kFirstTitleGoal = 34;

    // Expects 0 to 46, the range writeAchievements uses. For example, number 36 falls in the title
    // range and takes kTitles[2], so the name and the amount are both "Angler", and the English
    // open line reads "Earn the title Angler".
    Goal goal(int number)
    {
        if (number < kFirstTitleGoal) {
            return kGoals[number];
        }
        if (number < kFirstTitleGoal + 11) {
            const Words& title = kTitles[number - kFirstTitleGoal];
            // The title is both the card's name and the amount that fills kTitle's lines.
            return { title, &kTitle, title };
        }
        return number == 45 ? kQuickLearner : kSecretGoal;
    }

    // Only the first "%" is replaced, and a line without one is returned as it is. For example,
    // "Reach level %" with "15" gives "Reach level 15". An empty amount just removes the "%".
    std::string filled(const char* line, const char* amount)
    {
        std::string text = line;
        if (std::size_t at = text.find('%'); at != std::string::npos) {
            text.replace(at, 1, amount);
        }
        return text;
    }

} // namespace achievement_texts

// Writes one dictionary per goal, in goal order 0 to 46, to an array in "Achievement.plist". Each
// dictionary has a Score key, then a title and two descriptions for each of the four language
// suffixes, which makes 13 keys.
void writeAchievements(Output& out)
{
    using namespace achievement_texts;
    // Must match the order of Words::text: English has no suffix, so its keys are plain
    // "ItemTitle" and "ItemDescription".
    const char* const suffixes[] = { "", "_cn", "_tr", "_jp" };
    PlistArray cards;
    for (int i = 0; i < kGoalCount; ++i) {
        const Goal g = goal(i);
        // The score cycles 10, 20, 30, 40, 50 with the goal number. Goal 0 gets 10, goal 4 gets
        // 50, goal 5 gets 10 again, and goal 46 (46 % 5 = 1) gets 20. It is stored as a string.
        PlistDictionary card { { "Score", std::to_string(10 * (1 + i % 5)) } };
        for (int l = 0; l < 4; ++l) {
            const std::string suffix = suffixes[l];
            card.emplace_back("ItemTitle" + suffix, g.name.text[l]);
            // Written first in each language's group, before the "_none" line.
            card.emplace_back("ItemDescription" + suffix, filled(g.kind->reached.text[l], g.amount.text[l]));
            card.emplace_back("ItemDescription" + suffix + "_none", filled(g.kind->open.text[l], g.amount.text[l]));
        }
        // The dictionaries keep their keys in the order they were added, and the cards stay in
        // goal order.
        cards.push_back(card);
    }
    out.write("Achievement.plist", plistXml(cards));
}

} // namespace assets
