// Cell sizes of the digit images, by device, in points.
#pragma once

// "prizenum.png", the prize and score pop-up digits.
int prizeNumberCharWidth();
int prizeNumberCharHeight();
// "ui_text_01.png", the rolling counter's digits.
int counterCellWidth();
int counterCellHeight();
// "fonts_laser_num.png", the laser, gem and shell counts. Its tablet cells
// are small for the tablet's screen, and other counts read them as they are:
// the HUD draws its counts scaled, as tall as the phone's cells doubled.
int laserNumberCharWidth();
int laserNumberCharHeight();
float hudCountScale();
