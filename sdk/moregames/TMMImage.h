// A listed game's icon: the picture file's bytes (PNG or JPEG), kept only
// when the decoder takes them and the picture is of icon size, so an HTML
// page, a truncated file or a huge picture never becomes an icon.
#pragma once

#include <memory>
#include <string>

class TMMImage {
public:
    static constexpr int kMaxSide = 1024;

    // None unless the bytes are a whole picture no larger than kMaxSide.
    static std::shared_ptr<TMMImage> imageWithData(std::string bytes);

    const std::string& data() const { return m_data; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    TMMImage(std::string data, int width, int height);

    std::string m_data;
    int m_width;
    int m_height;
};
