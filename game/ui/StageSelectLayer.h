// The stage map the menus build.
#pragma once

#include "game/ui/StageSelectLayerBase.h"

class StageSelectLayer : public StageSelectLayerBase { };
