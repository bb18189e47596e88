/*
 * Signs the record's four numbers as one formatted text, keeps that value as decimal text, and,
 * when a stored sign no longer matches, clears the chest counts.
 */
#include "online/DRRecord.h"

#include "services/FRSign.h"

#include <cstdio>
#include <cstdlib>

std::int32_t DRRecord::checkValue() const
{
    char text[64];
    // Changing any of the four numbers changes the signed text, so an edited row fails validation.
    std::snprintf(text, sizeof text, "%d, %d, %d, %d", date, continues, chestCount, chestOpenedCount);
    return FRSign::sign(text);
}

void DRRecord::generateSign() { sign = std::to_string(checkValue()); }

bool DRRecord::validateSign()
{
    // Text that is not a number reads as 0, as a missing sign does.
    char* end = nullptr;
    const long long stored = std::strtoll(sign.c_str(), &end, 10);
    const bool numeric = end != sign.c_str() && *end == '\0';
    if ((numeric ? stored : 0) == checkValue()) {
        return true;
    }
    chestCount = 0;
    chestOpenedCount = 0;
    return false;
}
