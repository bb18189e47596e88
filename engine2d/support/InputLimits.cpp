/*
 * Tests a count against an input limit: a count equal to the limit passes, and one above it is
 * reported and refused.
 */
#include "engine2d/support/InputLimits.h"

#include "engine2d/platform/Report.h"

namespace engine2d::InputLimits {

bool withinLimit(uint64_t count, size_t limit, const char* unit, const std::string& source)
{
    if (count <= limit) {
        return true;
    }
    report("%s: more than %zu %s; refused", source.c_str(), limit, unit);
    return false;
}

} // namespace engine2d::InputLimits
