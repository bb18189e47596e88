/*
 * Resizes images by box filtering. Each target pixel averages the block of source pixels that
 * falls under it, or takes only the block's top-left pixel at kQualityNone. The source is read as
 * four bytes per pixel, row after row, and the result becomes a new autoreleased CCImage.
 */
#include "engine2d/platform/UIImageExt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine2d/platform/CCImage.h"

namespace engine2d {

CCImage* UIImageExt::resizedImageByScale(CCImage* image, float scale, int quality)
{
    if (!image) {
        return nullptr;
    }
    // The sizes are truncated: 101 x 0.5 gives 50. A scale that makes either side 0 gets null from
    // resizedImage's size check.
    return resizedImage(image, static_cast<int>(image->getWidth() * scale),
        static_cast<int>(image->getHeight() * scale), quality);
}

CCImage* UIImageExt::resizedImage(CCImage* image, int width, int height, int quality)
{
    if (!image || !image->getData() || width <= 0 || height <= 0) {
        return nullptr;
    }
    int sourceWidth = image->getWidth();
    int sourceHeight = image->getHeight();
    const unsigned char* source = image->getData();
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // The source rows and columns this pixel covers: at least one.
        int top = int(int64_t(y) * sourceHeight / height);
        // When enlarging, the span can come out empty (2 rows to 4, y=1: 2/4=0 and 4/4=1 give top
        // 0, bottom 1), so it is widened to one row.
        int bottom = std::max(top + 1, int(int64_t(y + 1) * sourceHeight / height));
        if (quality == kQualityNone) {
            bottom = top + 1;
        }
        for (int x = 0; x < width; ++x) {
            int left = int(int64_t(x) * sourceWidth / width);
            int right = std::max(left + 1, int(int64_t(x + 1) * sourceWidth / width));
            if (quality == kQualityNone) {
                right = left + 1;
            }
            uint64_t sum[4] = { 0, 0, 0, 0 };
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const unsigned char* pixel = source + (size_t(sy) * sourceWidth + sx) * 4;
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += pixel[c];
                    }
                }
            }
            uint64_t count = uint64_t(bottom - top) * uint64_t(right - left);
            unsigned char* out = &pixels[(size_t(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels
                // gives 3, not 2.
                out[c] = static_cast<unsigned char>((sum[c] + count / 2) / count);
            }
        }
    }
    auto* resized = new CCImage();
    if (!resized->initWithRawData(pixels.data(), width, height, 8)) {
        // The image is released on failure, so nothing is left behind.
        resized->release();
        return nullptr;
    }
    resized->autorelease();
    return resized;
}

} // namespace engine2d
