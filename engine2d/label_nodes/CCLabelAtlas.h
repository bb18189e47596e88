// The cheapest label: each character one quad cut from an image of equal
// cells in character-code order, starting at the map's first character, all
// drawn from the atlas node's texture atlas in one call. Used for digit
// displays that change every frame.
#pragma once

#include "engine2d/base_nodes/CCAtlasNode.h"
#include "engine2d/base_nodes/CCProtocols.h"

#include <string>

namespace engine2d {

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    CCLabelAtlas() = default;

    // Item sizes in points. Null when the image cannot be loaded.
    static CCLabelAtlas* labelWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
        unsigned int itemHeight, unsigned char startCharMap);

    // On failure the label has released itself, as the atlas node does: the
    // caller must not touch it then.
    bool initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
        unsigned int itemHeight, unsigned char startCharMap);

    // Rewrites the quad of every character; the atlas grows to the longest
    // text seen.
    void updateAtlasValues() override;

    // CCLabelProtocol
    void setString(const char* text) override;
    const char* getString() override;
    CCLabelProtocol* labelProtocol() { return this; }

private:
    std::string m_sString;
    unsigned char m_cMapStartChar = 0;
};

} // namespace engine2d
