// The engine's in-memory bitmap: 8-bit RGBA pixels, rows from the top down,
// with its size and alpha flags. Filled once, by decoding PNG or JPEG bytes,
// by copying raw RGBA pixels, or by rendering a text into a box; textures are
// made from it and the render texture saves it.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <vector>

namespace engine2d {

class CCImage : public CCObject {
public:
    // Format codes of initWithImageData.
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng = 1,
        kFmtRawData = 2,
    };

    // Alignment codes of initWithString: only the low four bits are read
    // (2 right, 3 centre, anything else left). The text block is always
    // centred vertically in a box taller than the text.
    enum ETextAlign {
        kAlignLeft = 0x31,
        kAlignRight = 0x32,
        kAlignCenter = 0x33,
    };

    CCImage();
    ~CCImage() override;

    // File bytes of a PNG or JPEG picture (the decoder goes by the content),
    // or raw RGBA pixels of width x height with kFmtRawData. A picture with
    // alpha comes out premultiplied; one without gets opaque pixels. False
    // when the bytes cannot be decoded; the image is then unchanged.
    bool initWithImageData(const void* data, int length, EImageFormat format = kFmtPng, int width = 0,
        int height = 0, int bitsPerComponent = 8);

    // Copies width x height x 4 bytes, whatever bitsPerComponent says.
    bool initWithRawData(const void* data, int width, int height, int bitsPerComponent);

    // White text on a transparent background, premultiplied, in a box of
    // width x height pixels widened to the text's size (0 means no limit on
    // that axis), with the text centred vertically. The font is a platform
    // font name; an unknown one falls back to "MarkerFelt-Wide".
    bool initWithString(const char* text, int width = 0, int height = 0, ETextAlign alignment = kAlignCenter,
        const char* fontName = nullptr, int fontSize = 0);

    // A path containing ".png" gets a PNG, with alpha unless toRGB; any other
    // path a JPEG at full quality, without alpha. The file is replaced
    // atomically. False when it cannot be written.
    bool saveToFile(const char* path, bool toRGB = true);
    // A PNG whatever the path says, with alpha unless toRGB.
    bool saveToPng(const char* path, bool toRGB);

    virtual short getWidth() const { return m_width; }
    virtual short getHeight() const { return m_height; }
    virtual int getBitsPerComponent() const { return m_bitsPerComponent; }

    bool hasAlpha() const { return m_hasAlpha; }
    bool isPremultipliedAlpha() const { return m_preMulti; }
    // Null before the image is filled.
    unsigned char* getData() { return m_data.empty() ? nullptr : m_data.data(); }

private:
    void adopt(
        std::vector<unsigned char>&& pixels, int width, int height, int bitsPerComponent, bool premultiplied);

    short m_width = 0;
    short m_height = 0;
    int m_bitsPerComponent = 0;
    std::vector<unsigned char> m_data;
    bool m_hasAlpha = false;
    bool m_preMulti = false;
};

} // namespace engine2d
