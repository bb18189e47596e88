/*
 * Holds the cairo drawing pieces the bundle's pictures are built from: colour helpers, the shared
 * paint routine, and shapes from panels and buttons to icons, lettering and a seeded number
 * generator. Most shapes follow one pattern: build a path, often under a temporary transform
 * inside save/restore, then call paint, which fills the path with a vertical gradient, may outline
 * it, and consumes it. A shape made of several parts therefore draws back to front, one
 * path-then-paint step per part. icon dispatches on an Icon kind to these pieces, and words draws
 * outlined, shadowed text.
 */
#include "assets/bundle/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace assets {

// Maps 0 to 255 channels to cairo's 0 to 1 range, always fully opaque: rgb(255, 128, 0) gives
// about (1, 0.502, 0, 1).
Colour rgb(int r, int g, int b) { return { r / 255.0, g / 255.0, b / 255.0, 1 }; }

Colour mix(const Colour& a, const Colour& b, double t)
{
    // Linear blend of every channel, alpha included: t = 0 gives a, t = 1 gives b, and t = 0.3 is
    // 30% of the way to b.
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

// Fills the current path with a gradient running from top down to bottom, and strokes a darker rim
// when outline is above zero. Both fill and stroke consume the path, so callers must build a new
// one before the next paint.
void paint(cairo_t* cr, const Colour& colour, double top, double bottom, double outline)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
    // The colour is shaded by 1.3 at the top and by 0.78 at the bottom, while each stop keeps
    // colour.a as its alpha.
    const Colour light = shade(colour, 1.3), dark = shade(colour, 0.78);
    cairo_pattern_add_color_stop_rgba(gradient, 0, light.r, light.g, light.b, colour.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, dark.r, dark.g, dark.b, colour.a);
    cairo_set_source(cr, gradient);
    if (outline > 0) {
        // fill_preserve keeps the path so the rim below can stroke the same outline.
        cairo_fill_preserve(cr);
        Colour rim = shade(colour, 0.35);
        // The alpha is copied explicitly so a translucent colour gets an equally translucent rim,
        // whatever shade returns for alpha.
        rim.a = colour.a;
        setColour(cr, rim);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(gradient);
}

// Clips to the current path and paints a white shine that fades out over the top 55% of the span
// from top to bottom. clip_preserve keeps the path, and the restore drops the clip, so callers can
// stroke the same path afterwards, as panel does.
void gloss(cairo_t* cr, double top, double bottom, double strength)
{
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, top, 0, top + (bottom - top) * 0.55);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
    cairo_set_source(cr, shine);
    cairo_paint(cr);
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double radius, const Colour& colour)
{
    // A radial gradient from colour.a at the centre to fully transparent at radius, filled over a
    // disc of that radius.
    cairo_pattern_t* light = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(light, 0, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(light, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, light);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void panel(cairo_t* cr, double x, double y, double w, double h, const Colour& colour)
{
    // Border width is 4% of the shorter side, held between 0.8 and 3: a 100 x 50 panel gets 2.
    const double line = std::clamp(std::min(w, h) * 0.04, 0.8, 3.0);
    const double radius = std::min(w, h) * 0.12;
    // Insetting by half the line keeps the outer stroke inside the x, y, w, h box.
    roundedRect(cr, x + line / 2, y + line / 2, w - line, h - line, radius);
    paint(cr, shade(colour, 0.7), y, y + h, line);
    const double inset = std::max(line * 2, std::min(w, h) * 0.05);
    // Inner face inset by at least two border widths; the corner radius shrinks by half the inset
    // and never goes below zero. For the 100 x 50 panel, the inset is max(4, 2.5) = 4 and the
    // radius 6 - 2 = 4.
    roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(0.0, radius - inset / 2));
    paint(cr, colour, y + inset, y + h - inset, 0);
    // The same rectangle again because paint consumed the previous path; gloss keeps this one so
    // the stroke below can draw a thin light rim along it.
    roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(0.0, radius - inset / 2));
    gloss(cr, y + inset, y + h - inset, 0.22);
    setColour(cr, { 1, 1, 1, 0.35 });
    cairo_set_line_width(cr, line * 0.6);
    cairo_stroke(cr);
}

void button(cairo_t* cr, double x, double y, double w, double h, const Colour& colour, bool pressed)
{
    // Border width is 6% of the shorter side, held between 0.8 and 2.5. When not pressed, drop is
    // also 6% and is the height of the side showing below the face.
    const double line = std::clamp(std::min(w, h) * 0.06, 0.8, 2.5);
    const double drop = pressed ? 0 : std::min(w, h) * 0.06;
    const Colour face = pressed ? shade(colour, 0.72) : colour;
    // The button's side below its face, which a press pushes it down onto.
    roundedRect(cr, x + line / 2, y + line / 2 + drop, w - line, h - line - drop, std::min(w, h) * 0.3);
    setColour(cr, shade(face, 0.45));
    cairo_fill(cr);
    const double top = y + line / 2 + (pressed ? drop + std::min(w, h) * 0.04 : 0);
    roundedRect(cr, x + line / 2, top, w - line, h - line - drop - (top - y - line / 2), std::min(w, h) * 0.3);
    // paint consumes the path, so a copy is kept and added back for gloss; new_path then clears
    // what gloss leaves, and the copy is freed.
    cairo_path_t* face_path = cairo_copy_path(cr);
    paint(cr, face, top, y + h - drop, line);
    cairo_append_path(cr, face_path);
    gloss(cr, top, y + h - drop, pressed ? 0.15 : 0.4);
    cairo_new_path(cr);
    cairo_path_destroy(face_path);
}

void coin(cairo_t* cr, double cx, double cy, double r, const Colour& metal, double squeeze)
{
    // Squeeze narrows the coin horizontally, as if turned on its edge; the 0.12 floor keeps at
    // least a thin sliver.
    squeeze = std::max(0.12, squeeze);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The scale is undone by restore before paint, so the ellipse stays while the gradient and
    // outline are drawn unscaled.
    cairo_scale(cr, squeeze, 1);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    paint(cr, metal, cy - r, cy + r, std::max(0.6, r * 0.12));
    // The inner ring and star are drawn only while more than 0.45 of the face is showing.
    if (squeeze > 0.45) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, squeeze, 1);
        cairo_arc(cr, 0, 0, r * 0.7, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, shade(metal, 0.6));
        cairo_set_line_width(cr, std::max(0.4, r * 0.07));
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, squeeze, 1);
        star(cr, 0, 0, r * 0.45, 5, 0.45, shade(metal, 1.25));
        cairo_restore(cr);
    }
    // A glint on the rim.
    cairo_arc(cr, cx - r * 0.35 * squeeze, cy - r * 0.45, r * 0.14, 0, 2 * M_PI);
    setColour(cr, { 1, 1, 1, 0.85 });
    cairo_fill(cr);
}

void gem(cairo_t* cr, double cx, double cy, double r, const Colour& colour)
{
    // A cut stone: a crown over a pointed pavilion, facets drawn in light.
    cairo_move_to(cr, cx - r, cy - r * 0.25);
    cairo_line_to(cr, cx - r * 0.55, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.8);
    cairo_line_to(cr, cx + r, cy - r * 0.25);
    cairo_line_to(cr, cx, cy + r);
    cairo_close_path(cr);
    paint(cr, colour, cy - r, cy + r, std::max(0.6, r * 0.1));
    setColour(cr, { 1, 1, 1, 0.55 });
    cairo_set_line_width(cr, std::max(0.3, r * 0.06));
    // Light facet lines: the girdle across, then a V from the girdle down nearly to the point.
    cairo_move_to(cr, cx - r, cy - r * 0.25);
    cairo_line_to(cr, cx + r, cy - r * 0.25);
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.25);
    cairo_line_to(cr, cx, cy + r * 0.9);
    cairo_line_to(cr, cx + r * 0.3, cy - r * 0.25);
    cairo_stroke(cr);
    // A small bright triangle on the crown as the stone's highlight.
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.72);
    cairo_line_to(cr, cx - r * 0.15, cy - r * 0.72);
    cairo_line_to(cr, cx - r * 0.35, cy - r * 0.32);
    cairo_close_path(cr);
    setColour(cr, { 1, 1, 1, 0.8 });
    cairo_fill(cr);
}

void star(cairo_t* cr, double cx, double cy, double r, int points, double inner, const Colour& colour,
    double turn)
{
    // Points * 2 vertices alternate between r and r * inner, pi / points apart; the first is r
    // straight up, turned by turn, e.g. 5 points gives 10 vertices 36 degrees apart. On an empty
    // path the first line_to acts as a move_to.
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 ? r * inner : r;
        const double angle = turn - M_PI / 2 + i * M_PI / points;
        cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    cairo_close_path(cr);
    paint(cr, colour, cy - r, cy + r, std::max(0.5, r * 0.1));
}

void chest(cairo_t* cr, double x, double y, double w, double h, const Colour& trim, double open)
{
    const Colour wood = rgb(160, 95, 45);
    // Outline width is 3.5% of the width, at least 0.7.
    const double line = std::max(0.7, w * 0.035);
    const double bodyTop = y + h * 0.42;
    // The glow goes first so the body and lid paint over its lower half; its radius grows with
    // open.
    if (open > 0) {
        // The inside glows with what it holds.
        glow(cr, x + w / 2, bodyTop, w * 0.55 * open, { 1, 0.95, 0.6, 0.9 });
    }
    roundedRect(cr, x + w * 0.06, bodyTop, w * 0.88, h * 0.54, w * 0.06);
    paint(cr, wood, bodyTop, y + h, line);
    // Metal bands and the lock plate.
    for (double band : { 0.2, 0.72 }) {
        cairo_rectangle(cr, x + w * band, bodyTop, w * 0.08, h * 0.54);
    }
    paint(cr, trim, bodyTop, y + h, line * 0.6);
    roundedRect(cr, x + w * 0.43, bodyTop - h * 0.02, w * 0.14, h * 0.2, w * 0.03);
    paint(cr, trim, bodyTop, bodyTop + h * 0.2, line * 0.6);
    // The lid, lifted and tipped back as it opens.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, bodyTop);
    // Flattens the lid toward its hinge as open grows: open 0 keeps full height, and open 1 or
    // more leaves 1 - 0.8 = 0.2. The translate then lifts it by 0.05h per unit of open.
    cairo_scale(cr, 1, 1 - 1.6 * std::min(open, 1.0) * 0.5);
    cairo_translate(cr, 0, -h * 0.05 * open);
    cairo_move_to(cr, -w * 0.44, 0);
    cairo_line_to(cr, -w * 0.44, -h * 0.18);
    cairo_curve_to(cr, -w * 0.44, -h * 0.42, w * 0.44, -h * 0.42, w * 0.44, -h * 0.18);
    cairo_line_to(cr, w * 0.44, 0);
    cairo_close_path(cr);
    // Lid coordinates are relative to the hinge at the body's top centre, so the gradient spans
    // from -0.4h up to 0.
    paint(cr, shade(wood, 1.1), -h * 0.4, 0, line);
    cairo_rectangle(cr, -w * 0.3, -h * 0.34, w * 0.08, h * 0.34);
    cairo_rectangle(cr, w * 0.22, -h * 0.34, w * 0.08, h * 0.34);
    paint(cr, trim, -h * 0.34, 0, line * 0.6);
    cairo_restore(cr);
}

void padlock(cairo_t* cr, double cx, double cy, double size, const Colour& colour, bool open)
{
    // Line width is 10% of size, at least 0.8.
    const double line = std::max(0.8, size * 0.1);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // An open shackle is lifted by 0.18 size.
    const double lift = open ? size * 0.18 : 0;
    cairo_arc(cr, cx, cy - size * 0.12 - lift, size * 0.24, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + size * 0.24, cy - size * 0.02 - (open ? size * 0.2 : lift));
    cairo_move_to(cr, cx - size * 0.24, cy - size * 0.12 - lift);
    cairo_line_to(cr, cx - size * 0.24, cy - size * 0.02);
    setColour(cr, shade(palette::silver, 0.4));
    cairo_set_line_width(cr, line * 1.6);
    // The shackle is stroked twice over one path: a wide dark stroke, then a narrower silver one
    // on top, which leaves a dark rim.
    cairo_stroke_preserve(cr);
    setColour(cr, palette::silver);
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The body is drawn after the shackle so it covers the shackle's feet.
    roundedRect(cr, cx - size * 0.36, cy - size * 0.08, size * 0.72, size * 0.52, size * 0.1);
    paint(cr, colour, cy - size * 0.08, cy + size * 0.44, line * 0.6);
    cairo_arc(cr, cx, cy + size * 0.12, size * 0.07, 0, 2 * M_PI);
    cairo_move_to(cr, cx - size * 0.03, cy + size * 0.15);
    // Keyhole: a round top and a slot below it, filled together in one dark shade.
    cairo_rectangle(cr, cx - size * 0.03, cy + size * 0.12, size * 0.06, size * 0.18);
    setColour(cr, shade(colour, 0.3));
    cairo_fill(cr);
}

void bubble(cairo_t* cr, double cx, double cy, double r)
{
    // A faint translucent fill with a brighter rim, then a small highlight up and to the left.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, { 0.8, 0.95, 1, 0.18 });
    cairo_fill_preserve(cr);
    setColour(cr, { 0.9, 1, 1, 0.7 });
    // Rim width is 15% of the radius, at least 0.3.
    cairo_set_line_width(cr, std::max(0.3, r * 0.15));
    cairo_stroke(cr);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, r * 0.25, 0, 2 * M_PI);
    setColour(cr, { 1, 1, 1, 0.85 });
    cairo_fill(cr);
}

void fan(cairo_t* cr, double x, double y, double size, const Colour& colour)
{
    cairo_move_to(cr, x, y);
    // Starting the path at (x, y) before the arc makes a wedge from the base up to an upper
    // half-disc between -0.92 pi and -0.08 pi.
    cairo_arc(cr, x, y, size * 0.5, -M_PI * 0.92, -M_PI * 0.08);
    cairo_close_path(cr);
    paint(cr, colour, y - size * 0.5, y, size * 0.03);
    setColour(cr, shade(colour, 0.6));
    cairo_set_line_width(cr, size * 0.02);
    // Seven ribs at evenly spaced angles within the fan, stopping just short of its edge at 0.48
    // size.
    for (int i = 1; i < 8; ++i) {
        const double a = -M_PI * (0.92 - 0.84 * i / 8);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + size * 0.48 * std::cos(a), y + size * 0.48 * std::sin(a));
    }
    cairo_stroke(cr);
}

void lightning(cairo_t* cr, double cx, double cy, double size, const Colour& colour)
{
    // All coordinates are fractions of half the size, so the bolt fits a size-by-size square
    // around the centre.
    const double s = size / 2;
    cairo_move_to(cr, cx + s * 0.2, cy - s);
    cairo_line_to(cr, cx - s * 0.55, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.25, cy + s);
    cairo_line_to(cr, cx + s * 0.6, cy - s * 0.15);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.15);
    cairo_close_path(cr);
    paint(cr, colour, cy - s, cy + s, std::max(0.5, size * 0.06));
}

void fishIcon(cairo_t* cr, double cx, double cy, double length, const Colour& colour)
{
    const double l = length / 2, h = length * 0.3;
    // The tail is painted first so the body ellipse covers its root.
    cairo_move_to(cr, cx - l * 0.45, cy);
    cairo_line_to(cr, cx - l, cy - h * 0.9);
    cairo_line_to(cr, cx - l * 0.85, cy);
    cairo_line_to(cr, cx - l, cy + h * 0.9);
    cairo_close_path(cr);
    paint(cr, shade(colour, 0.8), cy - h, cy + h, std::max(0.4, length * 0.04));
    cairo_save(cr);
    cairo_translate(cr, cx + l * 0.1, cy);
    cairo_scale(cr, l * 0.85, h);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    paint(cr, colour, cy - h, cy + h, std::max(0.4, length * 0.04));
    // The eye is a white disc with a smaller dark pupil offset slightly forward.
    cairo_arc(cr, cx + l * 0.55, cy - h * 0.2, h * 0.22, 0, 2 * M_PI);
    setColour(cr, palette::white);
    cairo_fill(cr);
    cairo_arc(cr, cx + l * 0.6, cy - h * 0.2, h * 0.11, 0, 2 * M_PI);
    setColour(cr, palette::ink);
    cairo_fill(cr);
}

namespace {

    // A thick stroke with a dark edge: the line pictograms.
    void inked(cairo_t* cr, double width, const Colour& colour)
    {
        // Strokes the current path twice, first 1.7 times as wide in a dark shade and then in the
        // colour, so the line shows a dark edge; the second stroke consumes the path.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, shade(colour, 0.3));
        cairo_set_line_width(cr, width * 1.7);
        cairo_stroke_preserve(cr);
        setColour(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }

    // The mark on the notice button's white bubble.
    const Colour kNoticeInk { 0.90, 0.45, 0.10, 1 };

    // Builds an arrow pointing along +x in a frame rotated by angle, so one shape serves every
    // direction.
    void arrow(cairo_t* cr, double cx, double cy, double s, double angle, const Colour& colour)
    {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, s * 0.45, 0);
        cairo_line_to(cr, -s * 0.1, -s * 0.42);
        cairo_line_to(cr, -s * 0.1, -s * 0.16);
        cairo_line_to(cr, -s * 0.45, -s * 0.16);
        cairo_line_to(cr, -s * 0.45, s * 0.16);
        cairo_line_to(cr, -s * 0.1, s * 0.16);
        cairo_line_to(cr, -s * 0.1, s * 0.42);
        cairo_close_path(cr);
        // Restoring before paint keeps the rotated outline but draws the gradient vertically on
        // screen, whatever the angle.
        cairo_restore(cr);
        paint(cr, colour, cy - s / 2, cy + s / 2, std::max(0.5, s * 0.07));
    }

    void note(cairo_t* cr, double cx, double cy, double s, const Colour& colour)
    {
        cairo_save(cr);
        // Each head is a circle widened 1.3 times by the scale.
        cairo_translate(cr, cx - s * 0.12, cy + s * 0.25);
        cairo_scale(cr, 1.3, 1);
        cairo_arc(cr, 0, 0, s * 0.13, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + s * 0.3, cy + s * 0.15);
        cairo_scale(cr, 1.3, 1);
        cairo_arc(cr, 0, 0, s * 0.13, 0, 2 * M_PI);
        cairo_restore(cr);
        paint(cr, colour, cy, cy + s * 0.4, std::max(0.4, s * 0.05));
        // Stems and beam as one open line, inked after the heads so it joins them on top.
        cairo_move_to(cr, cx + s * 0.02, cy + s * 0.25);
        cairo_line_to(cr, cx + s * 0.02, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.45, cy - s * 0.45);
        cairo_line_to(cr, cx + s * 0.45, cy + s * 0.15);
        inked(cr, std::max(0.5, s * 0.07), colour);
    }

} // namespace

void icon(cairo_t* cr, Icon kind, double cx, double cy, double s, const Colour& colour)
{
    // save and new_path discard any path left by the caller; the matching restore also undoes the
    // caps, joins and dash that the cases set.
    cairo_save(cr);
    cairo_new_path(cr);
    // Base line width is 10% of s, at least 0.6; each case scales it.
    const double line = std::max(0.6, s * 0.1);
    switch (kind) {
    case Icon::Pause:
        roundedRect(cr, cx - s * 0.3, cy - s * 0.32, s * 0.2, s * 0.64, s * 0.05);
        roundedRect(cr, cx + s * 0.1, cy - s * 0.32, s * 0.2, s * 0.64, s * 0.05);
        paint(cr, colour, cy - s / 3, cy + s / 3, line * 0.5);
        break;
    case Icon::Play:
    case Icon::Next:
        cairo_move_to(cr, cx - s * 0.25, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.35, cy);
        cairo_line_to(cr, cx - s * 0.25, cy + s * 0.35);
        cairo_close_path(cr);
        // Next adds a bar at the triangle's tip; both are painted as one path.
        if (kind == Icon::Next) {
            cairo_rectangle(cr, cx + s * 0.3, cy - s * 0.35, s * 0.1, s * 0.7);
        }
        paint(cr, colour, cy - s / 3, cy + s / 3, line * 0.5);
        break;
    case Icon::Close:
        cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
        cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
        cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
        cairo_line_to(cr, cx - s * 0.28, cy + s * 0.28);
        inked(cr, line * 1.4, colour);
        break;
    case Icon::Check:
        cairo_move_to(cr, cx - s * 0.32, cy);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.25);
        cairo_line_to(cr, cx + s * 0.34, cy - s * 0.28);
        inked(cr, line * 1.4, colour);
        break;
    case Icon::Left:
        arrow(cr, cx, cy, s, M_PI, colour);
        break;
    case Icon::Right:
        arrow(cr, cx, cy, s, 0, colour);
        break;
    case Icon::Up:
        arrow(cr, cx, cy, s, -M_PI / 2, colour);
        break;
    case Icon::Music:
        note(cr, cx, cy, s, colour);
        break;
    case Icon::Sound:
        cairo_move_to(cr, cx - s * 0.4, cy - s * 0.12);
        cairo_line_to(cr, cx - s * 0.2, cy - s * 0.12);
        cairo_line_to(cr, cx + s * 0.05, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.05, cy + s * 0.35);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.12);
        cairo_line_to(cr, cx - s * 0.4, cy + s * 0.12);
        cairo_close_path(cr);
        paint(cr, colour, cy - s / 3, cy + s / 3, line * 0.5);
        // Two sound-wave arcs of 1.6 radians each, centred on the speaker's front; new_sub_path
        // keeps each arc from joining the previous point.
        for (double r : { 0.2, 0.35 }) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + s * 0.05, cy, s * r, -0.8, 0.8);
        }
        inked(cr, line * 0.6, colour);
        break;
    case Icon::Camera:
        roundedRect(cr, cx - s * 0.4, cy - s * 0.22, s * 0.8, s * 0.55, s * 0.08);
        cairo_rectangle(cr, cx - s * 0.15, cy - s * 0.32, s * 0.3, s * 0.12);
        paint(cr, colour, cy - s * 0.3, cy + s * 0.3, line * 0.5);
        cairo_arc(cr, cx, cy + s * 0.05, s * 0.17, 0, 2 * M_PI);
        paint(cr, palette::sea, cy - s * 0.12, cy + s * 0.22, line * 0.5);
        break;
    case Icon::Cart:
        cairo_move_to(cr, cx - s * 0.45, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.18, cy + s * 0.15);
        cairo_line_to(cr, cx + s * 0.32, cy + s * 0.15);
        cairo_line_to(cr, cx + s * 0.42, cy - s * 0.18);
        cairo_line_to(cr, cx - s * 0.26, cy - s * 0.18);
        inked(cr, line * 0.8, colour);
        cairo_arc(cr, cx - s * 0.12, cy + s * 0.3, s * 0.08, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * 0.26, cy + s * 0.3, s * 0.08, 0, 2 * M_PI);
        paint(cr, colour, cy + s * 0.2, cy + s * 0.4, line * 0.4);
        break;
    case Icon::Gear:
        // Sixteen arcs of pi / 8 each, alternating radius 0.44 s and 0.32 s; cairo joins each
        // arc's end to the next one's start with a line, which forms the teeth.
        for (int i = 0; i < 16; ++i) {
            const double r = i % 2 ? s * 0.32 : s * 0.44;
            const double a0 = i * M_PI / 8 - M_PI / 16, a1 = a0 + M_PI / 8;
            cairo_arc(cr, cx, cy, r, a0, a1);
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        // The hole is traced in the opposite direction, so cairo's default nonzero fill leaves it
        // empty.
        cairo_arc_negative(cr, cx, cy, s * 0.14, 2 * M_PI, 0);
        paint(cr, colour, cy - s / 2, cy + s / 2, line * 0.5);
        break;
    case Icon::Help:
        // The hook of the question mark runs from 1.1 pi to 2.4 pi, then the line takes it down to
        // the stem.
        cairo_arc(cr, cx, cy - s * 0.12, s * 0.2, M_PI * 1.1, M_PI * 2.4);
        cairo_line_to(cr, cx, cy + s * 0.14);
        inked(cr, line * 1.1, colour);
        cairo_arc(cr, cx, cy + s * 0.34, line * 0.8, 0, 2 * M_PI);
        setColour(cr, colour);
        cairo_fill(cr);
        break;
    case Icon::Trophy:
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.38);
        cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.05, cx + s * 0.1, cy + s * 0.1, cx + s * 0.05, cy + s * 0.12);
        cairo_line_to(cr, cx + s * 0.05, cy + s * 0.25);
        cairo_line_to(cr, cx + s * 0.22, cy + s * 0.25);
        cairo_line_to(cr, cx + s * 0.22, cy + s * 0.4);
        cairo_line_to(cr, cx - s * 0.22, cy + s * 0.4);
        cairo_line_to(cr, cx - s * 0.22, cy + s * 0.25);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.25);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.12);
        cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.3, cy + s * 0.05, cx - s * 0.3, cy - s * 0.38);
        cairo_close_path(cr);
        paint(cr, colour, cy - s * 0.4, cy + s * 0.4, line * 0.5);
        // The handles are half circles on each side: for the right one from -pi/2 to pi/2, for the
        // left one from pi/2 to 3pi/2, so both bulge outward.
        for (int side : { -1, 1 }) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + side * s * 0.3, cy - s * 0.2, s * 0.12, side > 0 ? -M_PI / 2 : M_PI / 2,
                side > 0 ? M_PI / 2 : 3 * M_PI / 2);
        }
        inked(cr, line * 0.5, colour);
        break;
    case Icon::Podium:
        cairo_rectangle(cr, cx - s * 0.12, cy - s * 0.2, s * 0.24, s * 0.55);
        cairo_rectangle(cr, cx - s * 0.42, cy, s * 0.3, s * 0.35);
        cairo_rectangle(cr, cx + s * 0.12, cy + s * 0.1, s * 0.3, s * 0.25);
        paint(cr, colour, cy - s * 0.2, cy + s * 0.35, line * 0.5);
        star(cr, cx, cy - s * 0.35, s * 0.12, 5, 0.45, palette::gold);
        break;
    case Icon::Gift:
        cairo_rectangle(cr, cx - s * 0.34, cy - s * 0.1, s * 0.68, s * 0.45);
        cairo_rectangle(cr, cx - s * 0.4, cy - s * 0.24, s * 0.8, s * 0.16);
        paint(cr, colour, cy - s * 0.25, cy + s * 0.35, line * 0.5);
        // The ribbon is painted over the box; the two bow loops are ellipses scaled from unit
        // circles, painted separately because paint consumes each path.
        cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.24, s * 0.14, s * 0.59);
        paint(cr, palette::gold, cy - s * 0.25, cy + s * 0.35, line * 0.4);
        for (int side : { -1, 1 }) {
            cairo_save(cr);
            cairo_translate(cr, cx + side * s * 0.13, cy - s * 0.32);
            cairo_scale(cr, s * 0.14, s * 0.08);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            paint(cr, palette::gold, cy - s * 0.4, cy - s * 0.24, line * 0.4);
        }
        break;
    case Icon::Mail:
        cairo_rectangle(cr, cx - s * 0.4, cy - s * 0.26, s * 0.8, s * 0.52);
        paint(cr, colour, cy - s * 0.26, cy + s * 0.26, line * 0.5);
        cairo_move_to(cr, cx - s * 0.38, cy - s * 0.24);
        cairo_line_to(cr, cx, cy + s * 0.05);
        cairo_line_to(cr, cx + s * 0.38, cy - s * 0.24);
        inked(cr, line * 0.4, shade(colour, 0.8));
        break;
    case Icon::Share:
        // Three joined dots: passing a picture on.
        cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
        cairo_line_to(cr, cx - s * 0.25, cy);
        cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
        inked(cr, line * 0.6, colour);
        for (const auto& [x, y] : { std::pair { 0.28, -0.28 }, std::pair { -0.25, 0.0 }, std::pair { 0.28, 0.28 } }) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + s * x, cy + s * y, s * 0.14, 0, 2 * M_PI);
        }
        paint(cr, colour, cy - s * 0.4, cy + s * 0.4, line * 0.5);
        break;
    case Icon::Bird:
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_move_to(cr, -s * 0.4, -s * 0.05);
        cairo_curve_to(cr, -s * 0.2, s * 0.35, s * 0.3, s * 0.3, s * 0.35, -s * 0.15);
        cairo_line_to(cr, s * 0.45, -s * 0.25);
        cairo_line_to(cr, s * 0.3, -s * 0.25);
        cairo_curve_to(cr, s * 0.2, -s * 0.4, 0, -s * 0.35, 0, -s * 0.1);
        cairo_curve_to(cr, -s * 0.15, -s * 0.1, -s * 0.3, -s * 0.2, -s * 0.35, -s * 0.3);
        cairo_close_path(cr);
        cairo_restore(cr);
        paint(cr, colour, cy - s * 0.4, cy + s * 0.3, line * 0.5);
        break;
    case Icon::Book:
        for (int side : { -1, 1 }) {
            cairo_move_to(cr, cx, cy - s * 0.25);
            cairo_curve_to(cr, cx + side * s * 0.15, cy - s * 0.35, cx + side * s * 0.3, cy - s * 0.32,
                cx + side * s * 0.42, cy - s * 0.28);
            cairo_line_to(cr, cx + side * s * 0.42, cy + s * 0.3);
            cairo_curve_to(cr, cx + side * s * 0.3, cy + s * 0.26, cx + side * s * 0.15, cy + s * 0.26, cx,
                cy + s * 0.35);
            cairo_close_path(cr);
        }
        paint(cr, colour, cy - s * 0.3, cy + s * 0.35, line * 0.5);
        break;
    case Icon::Clock:
        cairo_arc(cr, cx, cy, s * 0.4, 0, 2 * M_PI);
        paint(cr, colour, cy - s * 0.4, cy + s * 0.4, line * 0.6);
        // A white dial inside the painted rim, then the hands inked in ink colour.
        cairo_arc(cr, cx, cy, s * 0.3, 0, 2 * M_PI);
        setColour(cr, palette::white);
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy - s * 0.22);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx + s * 0.15, cy + s * 0.08);
        inked(cr, line * 0.5, palette::ink);
        break;
    case Icon::Lock:
    case Icon::Unlock:
        padlock(cr, cx, cy, s, colour, kind == Icon::Unlock);
        break;
    case Icon::Lightning:
        lightning(cr, cx, cy, s * 0.9, colour);
        break;
    case Icon::Shell:
        cairo_move_to(cr, cx - s * 0.12, cy + s * 0.4);
        cairo_line_to(cr, cx - s * 0.12, cy - s * 0.1);
        cairo_curve_to(cr, cx - s * 0.12, cy - s * 0.35, cx, cy - s * 0.45, cx, cy - s * 0.45);
        cairo_curve_to(cr, cx, cy - s * 0.45, cx + s * 0.12, cy - s * 0.35, cx + s * 0.12, cy - s * 0.1);
        cairo_line_to(cr, cx + s * 0.12, cy + s * 0.4);
        cairo_close_path(cr);
        paint(cr, colour, cy - s * 0.45, cy + s * 0.4, line * 0.5);
        cairo_rectangle(cr, cx - s * 0.15, cy + s * 0.18, s * 0.3, s * 0.08);
        paint(cr, palette::gold, cy + s * 0.18, cy + s * 0.26, line * 0.3);
        break;
    case Icon::Laser:
        glow(cr, cx, cy, s * 0.5, { 0.5, 0.9, 1, 0.6 });
        cairo_move_to(cr, cx - s * 0.42, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.42, cy - s * 0.3);
        inked(cr, line * 1.2, colour);
        star(cr, cx + s * 0.3, cy - s * 0.22, s * 0.16, 4, 0.35, palette::white);
        break;
    case Icon::Fish:
        fishIcon(cr, cx, cy, s * 0.9, colour);
        break;
    case Icon::Star:
        star(cr, cx, cy + s * 0.03, s * 0.45, 5, 0.45, colour);
        break;
    case Icon::Gem:
        gem(cr, cx, cy, s * 0.4, colour);
        break;
    case Icon::Coin:
        coin(cr, cx, cy, s * 0.4, colour);
        break;
    case Icon::Chest:
        // The chest's box is 0.9 s by 0.8 s, with its top-left corner placed so the box is centred
        // on (cx, cy); it is drawn closed.
        chest(cr, cx - s * 0.45, cy - s * 0.4, s * 0.9, s * 0.8, palette::gold, 0);
        break;
    case Icon::Heart:
        // Two curves from the bottom point up to the dip at the top and back, giving a closed
        // heart without close_path.
        cairo_move_to(cr, cx, cy + s * 0.38);
        cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.05, cx - s * 0.25, cy - s * 0.55, cx, cy - s * 0.18);
        cairo_curve_to(cr, cx + s * 0.25, cy - s * 0.55, cx + s * 0.6, cy - s * 0.05, cx, cy + s * 0.38);
        paint(cr, colour, cy - s * 0.4, cy + s * 0.4, line * 0.5);
        break;
    case Icon::Notice:
        // An exclamation mark in a speech bubble: news from the game.
        cairo_move_to(cr, cx - s * 0.22, cy + s * 0.2);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.44);
        cairo_line_to(cr, cx + s * 0.02, cy + s * 0.2);
        cairo_close_path(cr);
        paint(cr, colour, cy + s * 0.2, cy + s * 0.44, line * 0.5);
        roundedRect(cr, cx - s * 0.42, cy - s * 0.4, s * 0.84, s * 0.66, s * 0.16);
        paint(cr, colour, cy - s * 0.4, cy + s * 0.26, line * 0.5);
        cairo_move_to(cr, cx, cy - s * 0.27);
        cairo_line_to(cr, cx, cy - s * 0.02);
        inked(cr, line * 0.9, kNoticeInk);
        cairo_arc(cr, cx, cy + s * 0.12, line * 0.6, 0, 2 * M_PI);
        setColour(cr, kNoticeInk);
        cairo_fill(cr);
        break;
    case Icon::Plus:
    case Icon::Minus:
        cairo_move_to(cr, cx - s * 0.3, cy);
        cairo_line_to(cr, cx + s * 0.3, cy);
        if (kind == Icon::Plus) {
            cairo_move_to(cr, cx, cy - s * 0.3);
            cairo_line_to(cr, cx, cy + s * 0.3);
        }
        inked(cr, line * 1.5, colour);
        break;
    case Icon::Map:
        cairo_move_to(cr, cx - s * 0.42, cy - s * 0.28);
        cairo_line_to(cr, cx - s * 0.14, cy - s * 0.36);
        cairo_line_to(cr, cx + s * 0.14, cy - s * 0.28);
        cairo_line_to(cr, cx + s * 0.42, cy - s * 0.36);
        cairo_line_to(cr, cx + s * 0.42, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.14, cy + s * 0.38);
        cairo_line_to(cr, cx - s * 0.14, cy + s * 0.3);
        cairo_line_to(cr, cx - s * 0.42, cy + s * 0.38);
        cairo_close_path(cr);
        paint(cr, colour, cy - s * 0.36, cy + s * 0.38, line * 0.5);
        cairo_move_to(cr, cx - s * 0.3, cy + s * 0.15);
        cairo_curve_to(cr, cx - s * 0.1, cy - s * 0.2, cx + s * 0.1, cy + s * 0.25, cx + s * 0.28, cy - s * 0.15);
        // A dashed route; the dash is reset by the restore at the end of icon.
        cairo_set_dash(cr, std::array<double, 2> { s * 0.06, s * 0.05 }.data(), 2, 0);
        inked(cr, line * 0.35, palette::coral);
        break;
    case Icon::Person:
        // Head circle and shoulders half-disc in one path, so they are painted together.
        cairo_arc(cr, cx, cy - s * 0.15, s * 0.17, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + s * 0.38, s * 0.32, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        paint(cr, colour, cy - s * 0.32, cy + s * 0.38, line * 0.5);
        break;
    case Icon::Cd:
        cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // The centre hole is traced in reverse, as for the gear, then a white arc adds a shine.
        cairo_arc_negative(cr, cx, cy, s * 0.08, 2 * M_PI, 0);
        paint(cr, colour, cy - s * 0.42, cy + s * 0.42, line * 0.4);
        cairo_arc(cr, cx, cy, s * 0.28, -2.4, -1.4);
        inked(cr, line * 0.4, palette::white);
        break;
    }
    cairo_restore(cr);
}

void words(cairo_t* cr, const std::string& text, double x, double y, double maxWidth, double size,
    const Colour& colour)
{
    // Empty text draws nothing and leaves the context untouched.
    if (text.empty()) {
        return;
    }
    cairo_save(cr);
    // The outline stands out around the letters: they fit inside it.
    cairo_text_extents_t extents;
    // The width left for fitting is reduced by the outline width on each side, since the outline
    // stroke extends beyond the letters; the fitted size returned by fitText replaces size.
    size = fitText(cr, text, maxWidth - std::max(0.6, size / 6) * 2, size, extents);
    // Centres the text: half the advance to the left of x, and the baseline set so the ink's
    // vertical middle lands on y.
    const double left = x - extents.x_advance / 2, base = y - extents.y_bearing - extents.height / 2;
    const double line = std::max(0.6, size / 6);
    // A soft shadow, the dark outline, then the lettering's gradient face.
    cairo_move_to(cr, left + line * 0.4, base + line * 0.6);
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, line * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, left, base);
    cairo_text_path(cr, text.c_str());
    setColour(cr, shade(colour, 0.25));
    cairo_set_line_width(cr, line * 2);
    // stroke_preserve keeps the letter path so the gradient face fills the same glyphs over the
    // dark outline.
    cairo_stroke_preserve(cr);
    // The face gradient runs across one font size around y, from shade 1.6 at the top to 0.85 at
    // the bottom.
    cairo_pattern_t* face = cairo_pattern_create_linear(0, y - size / 2, 0, y + size / 2);
    const Colour top = shade(colour, 1.6), bottom = shade(colour, 0.85);
    cairo_pattern_add_color_stop_rgb(face, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(face, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    cairo_restore(cr);
}

double Scatter::next(double low, double high)
{
    // One linear congruential step on a 32-bit unsigned state; unsigned arithmetic wraps modulo
    // 2^32. Each call advances m_state, so a given seed always yields the same sequence.
    m_state = m_state * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 give a fraction in [0, 1), scaled into [low, high): top bits
    // of 8388608 give exactly the midpoint.
    return low + (high - low) * ((m_state >> 8) / 16777216.0);
}

} // namespace assets
