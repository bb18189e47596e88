// The about screen the options panel opens.
#pragma once

#include "game/ui/AboutLayerBase.h"

class AboutLayer : public AboutLayerBase {
};
