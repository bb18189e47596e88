// Resizing of images, used to make the half-size copies of high-resolution
// art for standard-density screens.
#pragma once

namespace engine2d {

class CCImage;

class UIImageExt {
public:
    // Interpolation qualities, as the platform numbers them.
    enum Quality {
        kQualityDefault = 0,
        kQualityNone = 1,
        kQualityLow = 2,
        kQualityHigh = 3,
        kQualityMedium = 4,
    };

    // A new autoreleased image of trunc(width x scale) x trunc(height x
    // scale) pixels; null when that size is empty.
    static CCImage* resizedImageByScale(CCImage* image, float scale, int quality);
    // A new autoreleased image of the rectangle's size holding the whole
    // image scaled into it. Without interpolation each target pixel takes the
    // nearest source pixel; otherwise it takes the mean of the source pixels
    // it covers.
    static CCImage* resizedImage(CCImage* image, int width, int height, int quality);
};

} // namespace engine2d
