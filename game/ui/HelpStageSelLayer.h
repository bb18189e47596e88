// The stage panel the stage map builds.
#pragma once

#include "game/ui/HelpStageSelLayerBase.h"

class HelpStageSelLayer : public HelpStageSelLayerBase { };
