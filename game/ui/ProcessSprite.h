// The progress fill the screens create.
#pragma once

#include "game/ui/ProcessSpriteBase.h"

class ProcessSprite : public ProcessSpriteBase { };
