/*
 * Builds XML property-list text of sprite frames by string joining; each name becomes a key with
 * the same 8 x 8 rectangle at the origin, zero offset and no rotation.
 */
#include "tests/support/FrameSheet.h"

namespace velorin_test {

std::string frameSheet(const std::vector<std::string>& frames)
{
    std::string body;
    for (const std::string& name : frames) {
        body += "<key>" + name
            + "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
              "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
              "<key>sourceSize</key><string>{8,8}</string></dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
        + body
        + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
}

} // namespace velorin_test
