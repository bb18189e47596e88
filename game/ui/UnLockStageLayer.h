// The unlock dialog the stage map opens: the full-size form.
#pragma once

#include "game/ui/UnLockStageLayerBase.h"

class UnLockStageLayer : public UnLockStageLayerBase {
public:
    static const Layout kLayout;

    bool initWithStage(StageSelectLayerBase* selection, int stage) override;
};
