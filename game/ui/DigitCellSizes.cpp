#include "game/ui/DigitCellSizes.h"

#include "engine2d/platform/CCFileUitlAddtion.h"

int prizeNumberCharWidth() { return engine2d::isPad() ? 34 : 24; }
int prizeNumberCharHeight() { return engine2d::isPad() ? 39 : 24; }
int counterCellWidth() { return engine2d::isPad() ? 26 : 13; }
int counterCellHeight() { return engine2d::isPad() ? 40 : 20; }
