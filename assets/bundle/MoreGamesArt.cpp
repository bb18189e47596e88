// The more-games panel's tile layouts ("TMMCellItem" on a phone,
// "TMMCellItem_ipad" on a tablet) and the string table of its connection
// alert. The tile's named nodes place its parts by their centres; the tile
// sizes them and draws into them. A tile is the phone's 226 x 71 points,
// the tablet's 2.1 times that, so two fit side by side in a landscape row. Its pictures (title, close
// button, row background, separators and stars) are the interface's plain
// pictures.
#include "assets/bundle/Bundle.h"
#include "assets/writers/LayoutWriter.h"

#include <cmath>

namespace assets {

namespace {

    constexpr double kTileWidth = 226;
    constexpr double kPadScale = 2.1;

    // A node the tile fills, by its centre (the tile sizes it).
    LayoutNode place(const std::string& member, double x, double y, double scale)
    {
        LayoutNode node("CCNode");
        node.set("position", layoutPoint(x * scale, y * scale));
        node.set("anchorPoint", layoutPoint(0.5, 0.5));
        node.set("memberVarAssignmentType", 1);
        node.set("memberVarAssignmentName", member);
        return node;
    }

    Layout tile(double scale)
    {
        LayoutNode root("CCLayer");
        root.set("customClass", "TMMCellItem");
        // Icon on the left, its shadow under it and its button over it.
        root.add(place("shadow", 36, 36, scale));
        root.add(place("imgIcon", 36, 36, scale));
        root.add(place("btnIcon", 36, 36, scale));
        root.add(place("lblAppName", 113, 56, scale));
        root.add(place("lblAppDescription", 113, 39, scale));
        root.add(place("viewStars", 100, 20, scale));
        root.add(place("btnDownload", 188, 55, scale));

        // The reward's sash across the bottom right corner: the labels lie
        // along it, the download label above the count and the currency.
        const double side = 48;
        LayoutNode sash = place("viewReward", kTileWidth - side / 2, side / 2, scale);
        const double c = side / 2;
        const double along = std::sqrt(0.5);
        auto onSash = [&](double acrossBy, double alongBy) {
            return std::pair { c - acrossBy * along + alongBy * along, c + acrossBy * along + alongBy * along };
        };
        const auto [dx, dy] = onSash(6, 0);
        sash.add(place("lblDownload", dx, dy, scale));
        const auto [rx, ry] = onSash(-6, -12);
        sash.add(place("lblRewardCount", rx, ry, scale));
        const auto [cx, cy] = onSash(-6, 10);
        sash.add(place("lblCurrencyName", cx, cy, scale));
        root.add(sash);
        return Layout(root);
    }

} // namespace

void writeMoreGamesArt(Output& out)
{
    out.write("TMMCellItem.ccb", plistXml(layoutDocument(tile(1))));
    out.write("TMMCellItem_ipad.ccb", plistXml(layoutDocument(tile(kPadScale))));

    PlistDictionary strings;
    setEntry(strings, "TMM Connection Failed", "Cannot connect to the server. Please try again later.");
    out.write("TMMLocalizable.plist", plistXml(strings));
}

} // namespace assets
