// Cell sizes of the digit images, by device, in points.
#pragma once

// "prizenum.png", the prize and score pop-up digits.
int prizeNumberCharWidth();
int prizeNumberCharHeight();
// "ui_text_01.png", the rolling counter's digits.
int counterCellWidth();
int counterCellHeight();
