// The screens' layouts (".ccb") and the pictures they draw: each node that
// shows a frame names its sheet, so the sheets are made with exactly the
// frames their layouts use.
#pragma once

#include "assets/bundle/Art.h"
#include "assets/bundle/Output.h"
#include "assets/writers/LayoutWriter.h"

#include <string>
#include <vector>

namespace assets {

// The bitmap font of the layouts' titles ("<stem>.fnt").
constexpr const char* kCaptionFont = "ui_caption";
// The same titles in the tablet's forms of the layouts: twice the size, as
// the tablet's art is twice the phone's points. A font of its own, because
// the tablet at standard density reads the plain description, which the
// phone reads too.
constexpr const char* kTabletCaptionFont = "ui_caption_tablet";

struct LayoutFile {
    std::string name;
    Layout layout;
};

const std::vector<LayoutFile>& bundleLayouts();
// The goods shop's views (GoodsShopArt.cpp).
const std::vector<LayoutFile>& goodsShopLayouts();
// The account panels (AccountArt.cpp).
const std::vector<LayoutFile>& accountLayouts();

// The frames the layouts take from the sheet "<stem>.plist", and the
// pictures they load by file name.
std::vector<Picture> layoutFrames(const std::string& sheetStem);
std::vector<Picture> layoutFiles();

// Writes each layout as its ".ccb" file and each picture it loads by name.
void writeLayoutsAndPictures(Output& out, const std::vector<LayoutFile>& layouts, const std::vector<Picture>& pictures);

} // namespace assets
