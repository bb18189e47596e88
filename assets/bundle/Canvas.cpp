/*
 * Draws with Cairo on an ARGB32 image surface measured in points, then turns its pixels into
 * straight RGBA and encodes them as PNG bytes in memory. Canvas owns the surface and its context
 * for its whole life; rgba undoes Cairo's premultiplication, and png passes the result to
 * pngBytes, which has libpng write through a callback that appends to a vector. The free helpers
 * set colours, lighten or darken them, trace rounded rectangles and fit outlined captions.
 */
#include "assets/bundle/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace assets {

// Sizes below 1 become 1, so Cairo always gets a real surface and rgba reads exactly the area that
// was created.
Canvas::Canvas(int pixelWidth, int pixelHeight, double scale)
    : m_surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, pixelWidth), std::max(1, pixelHeight)))
    , m_cr(cairo_create(m_surface))
    , m_width(std::max(1, pixelWidth))
    , m_height(std::max(1, pixelHeight))
    , m_scale(scale)
{
    // All later drawing is in points: at scale 2, a 10-point line covers 20 pixels.
    cairo_scale(m_cr, scale, scale);
}

Canvas::~Canvas()
{
    // The context refers to the surface, so it is destroyed first.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

std::vector<std::uint8_t> Canvas::rgba() const
{
    // Flushing puts any pending drawing into the data before it is read.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);

    // Cairo keeps premultiplied native-endian ARGB words; PNG wants straight RGBA.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y) {
        const auto* row
            = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < m_width; ++x) {
            const std::uint32_t pixel = row[x];
            const unsigned a = pixel >> 24;
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
            if (a == 255) {
                // Opaque pixels, most of a backdrop, need no division.
                out[0] = static_cast<std::uint8_t>(pixel >> 16);
                out[1] = static_cast<std::uint8_t>(pixel >> 8);
                out[2] = static_cast<std::uint8_t>(pixel);
                out[3] = 255;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const unsigned premultiplied = (pixel >> (16 - 8 * c)) & 0xff;
                // Rounds to nearest and clamps: premultiplied 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. Fully transparent pixels become black.
                out[c] = a ? static_cast<std::uint8_t>(std::min(255u, (premultiplied * 255 + a / 2) / a)) : 0;
            }
            out[3] = static_cast<std::uint8_t>(a);
        }
    }

    return pixels;
}

std::vector<std::uint8_t> Canvas::png() const { return pngBytes(m_width, m_height, rgba()); }

std::vector<std::uint8_t> pngBytes(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so an empty result means encoding failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep chunk, png_size_t length) {
            // The output pointer is the bytes vector passed to png_set_write_fn.
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), chunk, chunk + length);
        },
        nullptr);
    // Fast and fixed: the bundle is rebuilt often and its size matters little.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Expects rgba to hold width times height times 4 bytes.
        png_write_row(png, &rgba[static_cast<std::size_t>(y) * width * 4]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

void setColour(cairo_t* cr, const Colour& colour)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

Colour shade(const Colour& colour, double factor)
{
    // Below 1 scales towards black; above 1 moves towards white, so 0.5 at factor 1.4 gives 0.5 +
    // 0.5 × 0.4 = 0.7. Alpha is kept.
    auto part = [factor](double v) { return factor < 1 ? v * factor : v + (1 - v) * (factor - 1); };
    return { part(colour.r), part(colour.g), part(colour.b), colour.a };
}

void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    // Capping the radius at half of each side keeps the corner arcs from overlapping; the path
    // runs clockwise from the top right.
    radius = std::min({ radius, width / 2, height / 2 });
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

double fitText(cairo_t* cr, const std::string& text, double maxWidth, double size, cairo_text_extents_t& extents)
{
    // Chinese and Japanese texts need a face that has their glyphs.
    const bool latin = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    cairo_select_font_face(
        cr, latin ? "DejaVu Sans" : "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &extents);
    // Only shrinks, never enlarges: an advance of 120 at size 20 with a width of 90 gives size 15,
    // which is then measured again.
    if (extents.x_advance > maxWidth && extents.x_advance > 0 && maxWidth > 0) {
        size *= maxWidth / extents.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &extents);
    }
    return size;
}

void caption(cairo_t* cr, const std::string& text, double x, double y, double maxWidth, double size,
    const Colour& fill)
{
    if (text.empty()) {
        return;
    }
    // Save and restore keep the font, source and line settings from reaching the caller.
    cairo_save(cr);
    cairo_text_extents_t extents;
    size = fitText(cr, text, maxWidth, size, extents);
    // Centres horizontally by the advance and vertically by the ink box, since y_bearing is the
    // negative offset from the baseline to the top of the ink.
    cairo_move_to(cr, x - extents.x_advance / 2, y - extents.y_bearing - extents.height / 2);
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgba(cr, 0.05, 0.08, 0.15, 0.9);
    cairo_set_line_width(cr, std::max(0.6, size / 7));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke goes first, so the fill covers the outline's inner half and leaves a dark rim
    // around the letters.
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace assets
