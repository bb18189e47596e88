/*
 * Fills the shop's text formats by plain substring replacement instead of printf, so only the
 * earliest of the named conversions changes and any other percent sign stays as written. It also
 * makes empty centred labels under layout nodes.
 */
#include "shell/goodsshop/EBGoodsShopText.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/label_nodes/CCLabelTTF.h"

#include <string_view>

using namespace engine2d;

namespace {

std::string replaceFirst(const char* format, std::initializer_list<std::string_view> conversions, const std::string& by)
{
    std::string text = format;
    std::size_t at = std::string::npos;
    std::size_t length = 0;
    // Keeps the conversion found earliest in the text, and a miss's npos never beats a real
    // position. Example: in "a%d b%i" with {"%i", "%d"}, "%i" is found at 5 and "%d" at 1, so only
    // the "%d" at 1 is replaced.
    for (std::string_view conversion : conversions) {
        const std::size_t found = text.find(conversion);
        if (found < at) {
            at = found;
            length = conversion.size();
        }
    }
    if (at != std::string::npos) {
        text.replace(at, length, by);
    }
    return text;
}

} // namespace

namespace EBGoodsShopText {

std::string withNumber(const char* format, long long number)
{
    return replaceFirst(format, { "%i", "%d" }, std::to_string(number));
}

std::string withText(const char* format, const std::string& text) { return replaceFirst(format, { "%@" }, text); }

CCLabelTTF* labelAt(CCNode* place, float width, float fontSize)
{
    if (!place) {
        return nullptr;
    }
    CCLabelTTF* label = CCLabelTTF::labelWithString("", CCSize(width, 0), kCCTextAlignmentCenter, kFont, fontSize);
    if (label) {
        place->addChild(label);
    }
    return label;
}

} // namespace EBGoodsShopText
