#include "game/ui/DigitCellSizes.h"

#include "engine2d/platform/CCFileUitlAddtion.h"

int prizeNumberCharWidth() { return engine2d::isPad() ? 34 : 24; }
int prizeNumberCharHeight() { return engine2d::isPad() ? 39 : 24; }
int counterCellWidth() { return engine2d::isPad() ? 20 : 13; }
int counterCellHeight() { return engine2d::isPad() ? 29 : 20; }
