#include "game/ui/AboutLayer.h"
