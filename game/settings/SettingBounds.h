// What each integer setting can hold. The settings file is the player's to
// edit (and a disk's to damage), so every key the game reads as a number is
// held at read to what the game does with it: no sum on a count overflows
// and no stage, state or index lies outside its table.
//
// - A count or amount (a stock, a charge, a tally, launches, seconds, coins,
//   cents) and a teaching step: from 0 to its cap, CountLimits::kMaxCount
//   unless the game keeps a smaller one; a value past either end reads as
//   that end.
// - A choice (a stage, a laser state, a weapon, a kind of music, a text's
//   index): its own range; a value outside it reads as the choice's
//   fallback, itself inside the range, whatever the caller's default.
// - A key the game only compares or stores whole (day stamps, notice
//   versions, the purchase time, a settled id, flags): any value.
//
// Every integer key the game reads has its entry, so a key without one is a
// key nobody has judged. A value held is said once per key and reading of
// the settings file, which a run reads once.
#pragma once

#include <span>
#include <string_view>

class SettingBounds {
public:
    enum class Hold {
        ToEnds, // a value outside reads as the nearer end
        ToFallback, // a value outside reads as the fallback
        Whole, // every value is kept
    };
    struct Bound {
        std::string_view key;
        Hold hold;
        int lowest;
        int highest;
        int fallback; // of a choice
    };

    // Every integer key the game reads.
    static std::span<const Bound> all();
    // The key's bound, or null for a key without one.
    static const Bound* of(std::string_view key);
    // The stored value of the key as the game may use it.
    static int held(std::string_view key, int stored);
    SettingBounds() = delete;
};
