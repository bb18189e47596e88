/*
 * Defines the built-in balance rows and matrices as globals and builds two per-stage bundles as
 * function statics. Stages 1 and 3 share the standard bundle, and stage 2 gets the rich one.
 */
#include "game/settings/StageTables.h"

namespace StageTables {

namespace {

    constexpr int kKinds = 13;

    // One percentage per hit part; every kind starts with this row.
    const Row kPlainParts = { 100, 50, 20, 10, 10 };
    // The three smallest kinds are worth more when hit on their other parts.
    const Row kSmallFishParts = { 100, 50, 30, 20, 20 };

} // namespace

const Row kKindPercent = { 20, 30, 40, 50, 60, 70, 80, 90, 110, 120, 130, 20, 60 };
const Row kFishBaseValue = { 300, 300, 400, 500, 600, 1000, 1500, 2000, 4000, 8000, 16000, 300, 600 };
const Matrix kLevelKindPercent = {
    { 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 100, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 80, 100, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 80, 100, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 100, 120, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 100, 100, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 80, 100, 120, 120, 80, 80 },
    { 80, 80, 80, 80, 80, 80, 80, 100, 120, 120, 120, 80, 80 },
};
// Thirteen copies of the plain part row, one per kind.
const Matrix kKindPartPercent(kKinds, kPlainParts);

const Stage* forStage(int stage)
{
    // Built on first use, after the tables above.
    static const Stage standard = [] {
        // This copies the shared matrix and swaps in the small-fish row for kinds 0 to 2, so
        // kKindPartPercent itself keeps the plain row for every kind.
        Matrix parts = kKindPartPercent;
        for (int kind = 0; kind < 3; ++kind) {
            parts[kind] = kSmallFishParts;
        }
        return Stage { kKindPercent, kFishBaseValue, kLevelKindPercent, parts, 200, 200 };
    }();
    static const Stage rich = {
        Row(kKinds, 190),
        { 333, 200, 250, 300, 333, 1000, 2000, 1429, 2500, 5000, 10000, 150, 333 },
        kLevelKindPercent,
        kKindPartPercent,
        50,
        100,
    };
    switch (stage) {
    case 1:
    case 3:
        return &standard;
    case 2:
        return &rich;
    default:
        // Any other stage, including 0 or a negative number, gives null.
        return nullptr;
    }
}

} // namespace StageTables
