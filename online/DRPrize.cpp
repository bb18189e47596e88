/*
 * Maps a free-cannon prize kind to its cannon level: 130 gives 10, 60 gives 7, 120 gives 1.
 */
#include "online/DRPrize.h"

int DRPrize::freeCannonLevel(int rewardType)
{
    if (rewardType == kFreeCannonLevel10) {
        return 10;
    }
    if (rewardType >= kFreeCannonLevel7 && rewardType <= kFreeCannonLevel1 && rewardType % 10 == 0) {
        return 7 - (rewardType - kFreeCannonLevel7) / 10;
    }
    return 0;
}
