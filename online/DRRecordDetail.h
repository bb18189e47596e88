// One saved step of a daily-reward board, a row of "DRRecordDetail": the
// chest tier as the item, the board's chest places as the count, and the id
// of that day's record (-1 when the day has none).
#pragma once

struct DRRecordDetail {
    int id = 0;
    int drRecordId = -1;
    int count = 0;
    int item = 0;
};
