#include "game/ui/UnLockStageLayer.h"

#include "engine2d/platform/CCFileUitlAddtion.h"

using namespace engine2d;

// The stage map puts the dialog at (-23, -18) on the phone, whose map stands
// at the origin: the box (its tiles enclosing 312 x 216 points) is offset by
// as much the other way, so that it stands in the middle of the 480 x 320
// screen. The lines (200 x 50 points) stack under the title, with the close
// button at the title's right, all within the box.
const UnLockStageLayerBase::Layout UnLockStageLayer::kPhoneLayout = {
    .size = { 312, 216 },
    .boxColumns = 11,
    .boxRows = 7,
    .boxOffset = { 23, 18 },
    .titleOffset = { 23, 102 },
    .fontSize = 18,
    .icon = { 30, 25 },
    .coinIcon = { 30, 25 },
    .gemIcon = { 31, 24 },
    .price = { 95, 25 },
    .lock = { 170, 25 },
    .gemIconScale = 0.6f,
    .currencyLine = { 0, 104 },
    .storeLine = { 0, 52 },
    .levelLine = { 0, 0 },
    .closeButton = { 126, 158 },
    .menu = { 263, 104 },
};

// The tablet's map stands 30 points up and the dialog at its origin: the
// same arrangement at the tablet's art (lines of 400 x 100 points, tiles of
// 48), the box 30 points down so that it stands in the middle of the
// 1024 x 768 screen, the lines and title centred in it.
const UnLockStageLayerBase::Layout UnLockStageLayer::kTabletLayout = {
    .size = { 624, 480 },
    .boxColumns = 11,
    .boxRows = 8,
    .boxOffset = { 0, -30 },
    .titleOffset = { 0, 142 },
    .fontSize = 30,
    .icon = { 60, 50 },
    .coinIcon = { 60, 50 },
    .gemIcon = { 63, 48 },
    .price = { 190, 50 },
    .lock = { 340, 50 },
    .gemIconScale = 0.6f,
    .currencyLine = { 0, 220 },
    .storeLine = { 0, 110 },
    .levelLine = { 0, 0 },
    .closeButton = { 250, 334 },
    .menu = { 512, 192 },
};

bool UnLockStageLayer::initWithStage(StageSelectLayerBase* selection, int stage)
{
    return build(selection, stage, isPad() ? kTabletLayout : kPhoneLayout);
}
