/*
 * Checks icon bytes by decoding them once, then keeps the undecoded bytes together with the
 * decoded width and height.
 */
#include "sdk/moregames/TMMImage.h"

#include "engine2d/platform/ImageCodec.h"

std::shared_ptr<TMMImage> TMMImage::imageWithData(std::string bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    engine2d::ImageCodec::Picture picture;
    if (!engine2d::ImageCodec::decode(data, bytes.size(), picture)) {
        return nullptr;
    }
    // Either side over kMaxSide rejects the picture: 1024 by 1024 passes, 1025 by 10 does not.
    if (picture.width > kMaxSide || picture.height > kMaxSide) {
        return nullptr;
    }
    // The accepted bytes are moved into the image rather than copied.
    return std::shared_ptr<TMMImage>(new TMMImage(std::move(bytes), picture.width, picture.height));
}

TMMImage::TMMImage(std::string data, int width, int height)
    : m_data(std::move(data))
    , m_width(width)
    , m_height(height)
{
}
