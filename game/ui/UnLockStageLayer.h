// The unlock dialog the stage map opens: the full-size form, one for each
// kind of screen, so that every line and the close button stand on it.
#pragma once

#include "game/ui/UnLockStageLayerBase.h"

class UnLockStageLayer : public UnLockStageLayerBase {
public:
    static const Layout kPhoneLayout;
    static const Layout kTabletLayout;

    bool initWithStage(StageSelectLayerBase* selection, int stage) override;
};
