/*
 * Stores std::time's seconds, cast to int, at construction; secondsSince subtracts the two stored
 * counts.
 */
#include "engine2d/cocoa/CCDate.h"

#include <ctime>

namespace engine2d {

CCDate::CCDate() : m_nTime(static_cast<int>(std::time(nullptr))) {}

CCDate* CCDate::create()
{
    return static_cast<CCDate*>((new CCDate())->autorelease());
}

int CCDate::secondsSince(const CCDate* other) const
{
    return other ? m_nTime - other->m_nTime : 0;
}

} // namespace engine2d
