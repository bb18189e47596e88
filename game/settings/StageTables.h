// The balance tables built into the game: the values the game settings start
// with and those each stage puts in place when it starts. Indexed by fish kind
// (13) and cannon-level index (7).
#pragma once

#include <vector>

namespace StageTables {

using Row = std::vector<int>;
using Matrix = std::vector<Row>;

struct Stage {
    Row kindPercent;
    Row fishBaseValue;
    Matrix levelKindPercent;
    Matrix kindPartPercent;
    int difficultySpendThreshold;
    int levelCounterThreshold;
};

// The values the game settings are built with.
extern const Row kKindPercent;
extern const Row kFishBaseValue;
extern const Matrix kLevelKindPercent;
extern const Matrix kKindPartPercent;

// The tables of a stage (1 to 3); null for any other number.
const Stage* forStage(int stage);

} // namespace StageTables
