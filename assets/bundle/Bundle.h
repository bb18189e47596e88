// The resource bundle generator: writes every resource the game looks up
// into a folder, the same bytes on every run.
#pragma once

#include "assets/bundle/Output.h"

#include <string>

namespace assets {

// Writes the whole bundle into the folder, which must be empty or hold an
// earlier bundle (it is emptied first). False with the reason otherwise.
// With a contact-sheet folder, also writes there one picture per sprite
// sheet showing each frame with its name, for people checking the art.
bool makeBundle(const std::string& folder, std::string& problem, const std::string& contactSheetFolder = {});

// Lets go of the font caches that captions fill, so that a run leaves
// nothing behind (the sanitizer's leak check counts them otherwise).
void releaseFontCaches();

// The parts of the bundle, one writer each.
void writeInterface(Output& out);
void writeAnimated(Output& out);
void writeData(Output& out);
// The achievement cards' names and what earns each (Achievements.cpp).
void writeAchievements(Output& out);
void writeShellTables(Output& out);
void writeSounds(Output& out);
void writeDigitAtlases(Output& out);
void writeFonts(Output& out);
void writeParticles(Output& out);
void writeLayouts(Output& out);
// The goods shop's layouts and pictures (GoodsShopArt.cpp).
void writeGoodsShopArt(Output& out);
// The account panels' layouts and pictures (AccountArt.cpp).
void writeAccountArt(Output& out);
// The more-games tile layouts and strings (MoreGamesArt.cpp).
void writeMoreGamesArt(Output& out);
void writeContactSheets(Output& out, const std::string& folder);

} // namespace assets
