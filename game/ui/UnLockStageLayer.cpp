#include "game/ui/UnLockStageLayer.h"

using namespace engine2d;

const UnLockStageLayerBase::Layout UnLockStageLayer::kLayout = {
    .size = { 704, 768 },
    .boxColumns = 11,
    .boxRows = 12,
    .boxOffset = { 130, 130 },
    .titleOffset = { -10, 150 },
    .fontSize = 30,
    .icon = { 60, 50 },
    .coinIcon = { 60, 50 },
    .gemIcon = { 63, 48 },
    .price = { 190, 50 },
    .lock = { 340, 50 },
    .gemIconScale = 0.6f,
    .currencyLine = { 90, 200 },
    .storeLine = { 90, 90 },
    .levelLine = { 90, -20 },
    .closeButton = { 330, 280 },
    .menu = { 408, 220 },
};

bool UnLockStageLayer::initWithStage(StageSelectLayerBase* selection, int stage)
{
    return build(selection, stage, kLayout);
}
