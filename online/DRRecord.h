// One rewarded day of the daily reward, a row of "DRRecord" in the game's
// record store: the days in a row up to it, the chests its board offers and
// the chests opened. The check value over the four numbers shows whether the
// row was edited outside the game.
#pragma once

#include <cstdint>
#include <string>

struct DRRecord {
    int id = 0;
    std::int32_t date = 0;
    int continues = 0;
    int chestCount = 0;
    int chestOpenedCount = 0;
    // Decimal text of the check value.
    std::string sign;

    // The check value of the four numbers.
    std::int32_t checkValue() const;
    void generateSign();
    // A row whose check value does not match offers no chests: its counts
    // become 0 (in this copy; the caller writes it back). The days in a row
    // and the date are kept. True when it matched.
    bool validateSign();
};
