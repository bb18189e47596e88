#include "game/ui/TipPanels.h"

#include "game/effects/CCMergerPictures.h"

namespace {

constexpr const char* kPlateEnd = "tips2_bg_01.png";
constexpr const char* kPlateMiddle = "tips2_bg_02.png";

} // namespace

CCSpriteMerger* tip_panels::panel(int columns, int rows)
{
    return CCMergerPictures::createBox(kCorner, kEdge, kCentre, columns, rows, false);
}

CCSpriteMerger* tip_panels::plate(int middles)
{
    // The centre tile fills panels on every side, so it is cut square: the
    // row closes with its rounded left end mirrored.
    return CCMergerPictures::mergeSprites(CCSpriteAndNum::create(kPlateEnd, 0, 1, false),
        CCSpriteAndNum::create(kPlateMiddle, 0, middles, false), CCSpriteAndNum::create(kCentre, 0, 1, false),
        CCSpriteAndNum::create(kPlateEnd, 0, 1, -1, 1, false), nullptr);
}
