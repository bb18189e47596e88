/*
 * Picks each digit cell size and the HUD count scale by device. The tablet scale, 2·16/17, takes
 * its 17-point laser cells to 32 points, the phone's 16 doubled.
 */
#include "game/ui/DigitCellSizes.h"

#include "engine2d/platform/CCFileUitlAddtion.h"

int prizeNumberCharWidth() { return engine2d::isPad() ? 34 : 24; }
int prizeNumberCharHeight() { return engine2d::isPad() ? 39 : 24; }
int counterCellWidth() { return engine2d::isPad() ? 26 : 13; }
int counterCellHeight() { return engine2d::isPad() ? 40 : 20; }
int laserNumberCharWidth() { return engine2d::isPad() ? 14 : 11; }
int laserNumberCharHeight() { return engine2d::isPad() ? 17 : 16; }
float hudCountScale() { return engine2d::isPad() ? 2.0f * 16 / 17 : 1.0f; }
