// A Cairo drawing surface measured in points (the scale gives pixels per
// point, y down from the top-left) and its PNG encoding: straight alpha,
// fixed compression and no time or text chunks, so a drawing always encodes
// to the same bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct Colour {
    double r = 1, g = 1, b = 1, a = 1;
};

class Canvas {
public:
    Canvas(int pixelWidth, int pixelHeight, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    double scale() const { return m_scale; }

    // Straight (not premultiplied) RGBA pixels, rows from the top.
    std::vector<std::uint8_t> rgba() const;
    std::vector<std::uint8_t> png() const;

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    int m_width, m_height;
    double m_scale;
};

// Straight RGBA pixels, rows from the top, encoded with the canvas's fixed
// PNG settings.
std::vector<std::uint8_t> pngBytes(int width, int height, const std::vector<std::uint8_t>& rgba);

void setColour(cairo_t* cr, const Colour& colour);
Colour shade(const Colour& colour, double factor);
void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
// Selects the bold face the text's script needs at `size`, shrunk so that the
// text fits `maxWidth`; returns the size it set and the text's extents.
double fitText(cairo_t* cr, const std::string& text, double maxWidth, double size, cairo_text_extents_t& extents);

// Text centred on (x, y), shrunk to fit the width, in a bold sans face with
// a dark outline so it reads on any background; Chinese and Japanese in a
// face that has their glyphs.
void caption(cairo_t* cr, const std::string& text, double x, double y, double maxWidth, double size,
    const Colour& fill);

} // namespace assets
