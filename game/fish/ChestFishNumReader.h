// Reads the chest-fish reward table from the bundle's enciphered
// "ChestFish.num". Only the shipped file counts: a file of the same name in
// the player's folders would let anyone set the chests' hit points and
// prizes. A file that is missing, cannot be deciphered or parsed, has a
// field of the wrong kind or a negative number, or gives a chest kind fewer
// than five drawable prizes among the ones the chest round looks at, is
// reported in one line and the built-in table stands in.
#pragma once

#include <string>

#include "game/settings/ChestRewardReader.h"

class ChestFishNumReader : public ChestRewardReader {
public:
    static constexpr const char* kFileName = "ChestFish.num";
    // The chest round draws five chests from the first twelve prizes.
    static constexpr int kRowsLookedAt = 12;
    static constexpr int kDrawnChests = 5;

    ChestRewardTable loadChestFishNum() override;

    // The bundle's file deciphered into text; false (nothing reported) when
    // it is missing or does not decipher. why says which.
    static bool readEncipheredDataFile(const std::string& name, std::string& text, const char*& why);
    // The table of a deciphered text, or an empty one with the reason.
    static ChestRewardTable parseTable(const std::string& text, std::string& why);
    // What the game plays with when the file cannot serve.
    static ChestRewardTable builtInTable();
};
