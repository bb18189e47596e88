// The face the shop's cells are built from.
#pragma once

#include "game/ui/HelpPurchaeItemLayerBase.h"

class HelpPurchaeItemLayer : public HelpPurchaeItemLayerBase { };
