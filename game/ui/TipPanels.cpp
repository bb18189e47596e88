#include "game/ui/TipPanels.h"

#include "game/effects/CCMergerPictures.h"

CCSpriteMerger* tip_panels::panel(int columns, int rows)
{
    return CCMergerPictures::createBox(kCorner, kEdge, kCentre, columns, rows, false);
}
