// The goods shop's texts: its fixed formats filled in ("%i" or "%d" with a
// number, "%@" with a text; nothing else in them is read as a conversion)
// and its labels, set in the platform font at places the layouts mark.
#pragma once

#include <string>

namespace engine2d {
class CCLabelTTF;
class CCNode;
}

namespace EBGoodsShopText {

// The font of the shop's labels; it has the Chinese glyphs.
constexpr const char* kFont = "Helvetica";

// The format with its first "%i" or "%d" replaced by the number.
std::string withNumber(const char* format, long long number);
// The format with its first "%@" replaced by the text.
std::string withText(const char* format, const std::string& text);

// A centred, empty label wrapped to the width, added to the place (a
// layout node) at its origin; null without a place.
engine2d::CCLabelTTF* labelAt(engine2d::CCNode* place, float width, float fontSize);

} // namespace EBGoodsShopText
