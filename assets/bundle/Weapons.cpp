/*
 * Draws the weapon sprites with cairo: a cannon for each level or the laser, its shot, and the
 * spreading net. weaponColour maps a level to the metal that drawCannon tints with. Each draw
 * function lays out shapes inside a w by h box from fractions of w and h, builds a path, and hands
 * it to the paint, glow, star and gem helpers. Later shapes therefore cover earlier ones. The
 * level decides the number of barrels, rings and rivets, and which emblem sits on the turret.
 */
#include "assets/bundle/Art.h"
#include "assets/bundle/Shapes.h"

#include <algorithm>
#include <cmath>

namespace assets {

Colour weaponColour(int level)
{
    // Bronze to copper, steel, teal, gold, ruby and violet; black gold for 10.
    static const Colour colours[] = { rgb(205, 140, 70), rgb(215, 105, 60), rgb(150, 170, 195),
        rgb(60, 180, 175), rgb(240, 195, 50), rgb(220, 60, 80), rgb(150, 90, 230), rgb(70, 60, 80) };
    // Level 10 is mapped to 8, so it takes the last entry. Levels are clamped to 1..8, so 0 or
    // less takes the first colour.
    return colours[std::clamp(level == 10 ? 8 : level, 1, 8) - 1];
}

void drawCannon(cairo_t* cr, int level, double w, double h, bool firing, bool laser)
{
    const Colour metal = laser ? rgb(70, 200, 240) : weaponColour(level);
    // The trim is a lighter shade of the metal, except on level 10, where it is gold.
    const Colour trim = level == 10 ? palette::gold : shade(metal, 1.35);
    const double line = std::max(0.8, w * 0.035);
    const double hubY = h * 0.74, hubR = w * 0.36;
    // More and wider barrels as the level grows.
    const int barrels = laser ? 1 : level >= 10 ? 4 : level >= 5 ? 3 : level >= 3 ? 2 : 1;
    // Barrel centres span ±16% of the width; a single barrel stays in the middle.
    const double spread = w * (barrels == 1 ? 0 : 0.16);
    const double barrelWidth = w * (barrels == 1 ? 0.3 : barrels == 2 ? 0.22 : 0.17);
    // Firing drops the muzzles by 8% of the height as recoil, and the flash moves down with them.
    const double recoil = firing ? h * 0.08 : 0;
    const double top = h * 0.06 + recoil;
    // The flash is drawn before the barrels, so they cover its lower half.
    if (firing) {
        glow(cr, w / 2, top, w * 0.45, { 1, 0.9, 0.5, 0.9 });
        star(cr, w / 2, top, w * 0.22, 8, 0.45, rgb(255, 230, 120));
    }
    for (int i = 0; i < barrels; ++i) {
        // Barrels are spaced evenly across the spread: with three, the offsets are -0.16w, 0 and
        // +0.16w.
        const double offset = barrels == 1 ? 0 : -spread + 2 * spread * i / (barrels - 1);
        const double x = w / 2 + offset - barrelWidth / 2;
        // Outer barrels start lower by 60% of their offset, which fans them out with the centre
        // barrel tallest.
        const double lift = std::fabs(offset) * 0.6;
        // Each barrel is a trapezoid that narrows slightly toward the hub. Its base sits at hubY,
        // where the hub drawn later hides it.
        cairo_move_to(cr, x + barrelWidth * 0.1, hubY);
        cairo_line_to(cr, x, top + lift + barrelWidth * 0.3);
        cairo_line_to(cr, x + barrelWidth, top + lift + barrelWidth * 0.3);
        cairo_line_to(cr, x + barrelWidth * 0.9, hubY);
        cairo_close_path(cr);
        paint(cr, laser ? rgb(170, 240, 255) : shade(metal, 1.1), top, hubY, line);
        // The muzzle's lip and rings along the barrel, one more per level.
        roundedRect(cr, x - barrelWidth * 0.12, top + lift, barrelWidth * 1.24, barrelWidth * 0.42, barrelWidth * 0.15);
        paint(cr, trim, top + lift, top + lift + barrelWidth * 0.4, line * 0.8);
        // At most four rings are drawn; levels above 4 add no more.
        const int rings = std::min(level, 4);
        for (int r = 1; r <= rings; ++r) {
            // Ring r sits at r/(rings+2) of the barrel length from the muzzle. Level 2 puts rings
            // at a quarter and at a half, leaving the part near the hub bare.
            const double y = top + lift + (hubY - top - lift) * r / (rings + 2.0);
            // The rectangles accumulate in one path, and the next paint call fills them all
            // together.
            cairo_rectangle(cr, x + barrelWidth * 0.02, y, barrelWidth * 0.96, std::max(0.8, h * 0.025));
        }
        paint(cr, trim, top, hubY, line * 0.5);
    }
    if (laser) {
        glow(cr, w / 2, h * 0.35, w * 0.3, { 0.6, 1, 1, 0.7 });
        gem(cr, w / 2, h * 0.45, w * 0.14, rgb(120, 230, 255));
    }
    // The turret: a domed hub with rivets, a star of the level on it.
    cairo_arc(cr, w / 2, hubY, hubR, 0, 2 * M_PI);
    // The hub is drawn after the barrels so it covers their bases; the inner disc at 70% of the
    // radius gives it a dome.
    paint(cr, metal, hubY - hubR, hubY + hubR, line);
    cairo_arc(cr, w / 2, hubY, hubR * 0.7, 0, 2 * M_PI);
    paint(cr, shade(metal, 1.2), hubY - hubR, hubY + hubR * 0.7, line * 0.6);
    // Level 1 has 7 rivets, and levels 8 and up have 14, spaced evenly on a circle at 85% of the
    // hub radius.
    const int rivets = 6 + std::min(level, 8);
    for (int i = 0; i < rivets; ++i) {
        const double a = i * 2 * M_PI / rivets;
        cairo_arc(cr, w / 2 + hubR * 0.85 * std::cos(a), hubY + hubR * 0.85 * std::sin(a), hubR * 0.06, 0, 2 * M_PI);
        setColour(cr, trim);
        cairo_fill(cr);
    }
    // The level test comes first, so a laser at level 10 or above also gets the gold star.
    // Otherwise the gem's radius grows by 2.5% of hubR per level; level 4 gives 0.3 hubR.
    if (level >= 10) {
        star(cr, w / 2, hubY, hubR * 0.42, 5, 0.5, palette::gold);
    } else if (laser) {
        lightning(cr, w / 2, hubY, hubR * 0.8, rgb(200, 250, 255));
    } else {
        gem(cr, w / 2, hubY, hubR * (0.2 + 0.025 * level), shade(metal, 1.5));
    }
}

// Layers from back to front: the wake glow, the fins, the body, a gold band and a white highlight.
// bright lightens the body and raises the glow alpha from 0.5 to 0.8.
void drawShot(cairo_t* cr, const Colour& colour, double w, double h, bool bright)
{
    // A finned shell nose up, a glowing wake behind it.
    glow(cr, w / 2, h * 0.85, w * 0.6, { colour.r, colour.g, colour.b, bright ? 0.8 : 0.5 });
    const double line = std::max(0.5, w * 0.06);
    cairo_move_to(cr, w * 0.15, h * 0.75);
    cairo_line_to(cr, w * 0.05, h * 0.95);
    cairo_line_to(cr, w * 0.95, h * 0.95);
    cairo_line_to(cr, w * 0.85, h * 0.75);
    cairo_close_path(cr);
    paint(cr, shade(colour, 0.8), h * 0.7, h * 0.95, line);
    cairo_move_to(cr, w * 0.25, h * 0.85);
    cairo_line_to(cr, w * 0.25, h * 0.35);
    // Both curves meet at the nose with a control point on the tip itself, so the tip stays
    // pointed while the sides round off.
    cairo_curve_to(cr, w * 0.25, h * 0.12, w * 0.5, h * 0.03, w * 0.5, h * 0.03);
    cairo_curve_to(cr, w * 0.5, h * 0.03, w * 0.75, h * 0.12, w * 0.75, h * 0.35);
    cairo_line_to(cr, w * 0.75, h * 0.85);
    cairo_close_path(cr);
    paint(cr, bright ? shade(colour, 1.25) : colour, h * 0.03, h * 0.85, line);
    cairo_rectangle(cr, w * 0.25, h * 0.5, w * 0.5, h * 0.08);
    paint(cr, palette::gold, h * 0.5, h * 0.58, line * 0.5);
    cairo_arc(cr, w * 0.42, h * 0.25, w * 0.08, 0, 2 * M_PI);
    setColour(cr, { 1, 1, 1, 0.85 });
    cairo_fill(cr);
}

void drawNet(cairo_t* cr, const Colour& colour, double w, double h, double open)
{
    const double cx = w / 2, cy = h / 2;
    // The radius grows from 55% to 98% of half the smaller side as open goes from 0 to 1. For
    // example, a 100 by 100 box at open 0.5 gives 50 * 0.765 = 38.25.
    const double r = std::min(w, h) / 2 * (0.55 + 0.43 * open);
    const double line = std::max(0.6, r * 0.05);
    // The catch ring glows as the net spreads; the mesh sags between knots.
    glow(cr, cx, cy, r * 1.02, { colour.r, colour.g, colour.b, 0.35 * (1 - open * 0.5) });
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The clip keeps spokes and mesh inside the ring. It is restored before the rim is drawn, so
    // the rim's wide stroke is not cut in half.
    cairo_clip(cr);
    setColour(cr, { 1, 1, 1, 0.85 });
    cairo_set_line_width(cr, line * 0.6);
    const int spokes = 12;
    for (int i = 0; i < spokes; ++i) {
        const double a = i * 2 * M_PI / spokes;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_stroke(cr);
    for (int ring = 1; ring <= 3; ++ring) {
        // The mesh rings sit at a quarter, a half and three quarters of the radius.
        const double rr = r * ring / 4.0;
        for (int i = 0; i <= spokes; ++i) {
            const double a0 = i * 2 * M_PI / spokes, a1 = (i + 1) * 2 * M_PI / spokes, am = (a0 + a1) / 2;
            if (i == 0) {
                cairo_move_to(cr, cx + rr * std::cos(a0), cy + rr * std::sin(a0));
            }
            if (i < spokes) {
                // Both control points sit at 92% of the ring radius on the middle angle, which
                // pulls each span inward between knots.
                cairo_curve_to(cr, cx + rr * 0.92 * std::cos(am), cy + rr * 0.92 * std::sin(am),
                    cx + rr * 0.92 * std::cos(am), cy + rr * 0.92 * std::sin(am), cx + rr * std::cos(a1),
                    cy + rr * std::sin(a1));
            }
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_arc(cr, cx, cy, r - line, 0, 2 * M_PI);
    setColour(cr, shade(colour, 0.4));
    cairo_set_line_width(cr, line * 2.4);
    // A dark, wide stroke and then a lighter, narrow one over the preserved path give the rim an
    // outline.
    cairo_stroke_preserve(cr);
    setColour(cr, shade(colour, 1.3));
    cairo_set_line_width(cr, line * 1.3);
    cairo_stroke(cr);
    // Floats around the ring.
    for (int i = 0; i < 8; ++i) {
        // Eight floats sit 45° apart and turn by up to 0.3 radians as the net opens.
        const double a = i * M_PI / 4 + open * 0.3;
        cairo_arc(cr, cx + (r - line) * std::cos(a), cy + (r - line) * std::sin(a), line * 1.6, 0, 2 * M_PI);
        paint(cr, palette::gold, cy - r, cy + r, line * 0.4);
    }
}

} // namespace assets
