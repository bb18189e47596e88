/*
 * True when DISPLAY or WAYLAND_DISPLAY is set and non-empty; an empty variable counts as unset.
 */
#include "engine2d/platform/linux/Desktop.h"

#include <cstdlib>
#include <initializer_list>

namespace engine2d::Desktop {

bool hasDisplay()
{
    for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

} // namespace engine2d::Desktop
