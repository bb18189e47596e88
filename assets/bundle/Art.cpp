/*
 * Draws one animated fish, ray or turtle into a cairo context, centred in a width by height cell
 * and mirrored to face left. The FishLook flags pick one of three shape families: diamond for a
 * ray, shell for a turtle, and otherwise a finned fish whose tail, fins, bill, banded or spotted
 * body, eye and lure are painted in that order. One sine swing taken from phase drives the tail,
 * flippers and wings. dying rolls, tilts, shrinks and fades the whole shape, and the context's
 * state is saved on entry and restored at the end.
 */
#include "assets/bundle/Art.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace assets {

void drawFish(cairo_t* cr, const FishLook& look, double width, double height, double phase, double dying)
{
    // This save pairs with the restore at the very end, and each nested save in the branches is
    // restored before that, so the caller's transform, source and line width come back unchanged.
    cairo_save(cr);
    cairo_translate(cr, width / 2, height / 2);
    // The shapes below are laid out nose to the right; the game turns a fish
    // from art that faces left (a fish swimming left is not rotated), so the
    // picture is mirrored.
    cairo_scale(cr, -1, 1);
    if (dying > 0) {
        // Rolling belly-up with a slight tilt, shrunk so the turned fish
        // stays whole inside its cell.
        const double tilt = 0.2 * dying;
        // A w by h box turned by tilt needs w·cos+h·sin across and w·sin+h·cos down; scaling by
        // the smaller ratio keeps it inside the cell. Example: dying 1 gives tilt 0.2, and a 100
        // by 50 cell needs about 107.9 by 68.9, so fit is min(0.927, 0.726) ≈ 0.726.
        const double fit = std::min(width / (width * std::cos(tilt) + height * std::sin(tilt)),
            height / (width * std::sin(tilt) + height * std::cos(tilt)));
        cairo_rotate(cr, tilt);
        // roll runs from 1 at dying 0 through 0 at 0.5 to −1 at 1; the vertical scale follows it
        // but never comes closer to zero than ±0.35, so the fish thins to a sliver rather than
        // vanishing, then ends upside down.
        const double roll = std::cos(dying * M_PI);
        const double size = fit * (1 - 0.15 * dying);
        cairo_scale(cr, size, size * (roll >= 0 ? std::max(0.35, roll) : std::min(-0.35, roll)));
    }
    // alpha falls from 1 at dying 0 to 0.4 at dying 1 and replaces the look's own alpha on body
    // and fin.
    const double alpha = 1 - 0.6 * dying;
    const double w = width, h = height;
    Colour body = look.body, fin = look.fin;
    body.a = fin.a = alpha;
    // One full sine cycle per unit of phase, so phase 0 and phase 1 give the same frame and the
    // animation loops.
    const double swing = std::sin(phase * 2 * M_PI);

    if (look.diamond) {
        // A ray: a flat diamond with a thin whip tail.
        setColour(cr, fin);
        cairo_set_line_width(cr, h * 0.04);
        cairo_move_to(cr, -w * 0.15, 0);
        cairo_curve_to(cr, -w * 0.3, swing * h * 0.1, -w * 0.4, -swing * h * 0.1, -w * 0.5, swing * h * 0.08);
        cairo_stroke(cr);
        // The wing tips move between 0.36 and 0.48 of the height as swing goes from −1 to 1.
        const double flap = 0.42 + 0.06 * swing;
        cairo_move_to(cr, w * 0.4, 0);
        cairo_curve_to(cr, w * 0.2, -h * 0.1, w * 0.05, -h * flap, -w * 0.05, -h * flap);
        cairo_curve_to(cr, -w * 0.1, -h * 0.2, -w * 0.2, -h * 0.05, -w * 0.2, 0);
        cairo_curve_to(cr, -w * 0.2, h * 0.05, -w * 0.1, h * 0.2, -w * 0.05, h * flap);
        cairo_curve_to(cr, w * 0.05, h * flap, w * 0.2, h * 0.1, w * 0.4, 0);
        setColour(cr, body);
        cairo_fill(cr);
    } else if (look.shell) {
        // A turtle: four flippers, a domed shell and a head.
        setColour(cr, fin);
        // side (−1, 1) flips both the offset and the turn, so each front and back flipper on one
        // side mirrors the one on the other.
        for (int side : { -1, 1 }) {
            for (double x : { w * 0.18, -w * 0.2 }) {
                cairo_save(cr);
                cairo_translate(cr, x, side * h * 0.28);
                cairo_rotate(cr, side * (0.5 + 0.3 * swing));
                cairo_scale(cr, w * 0.16, h * 0.09);
                // A unit circle in the flipper's scaled space, centred 1.2 units out so the
                // flipper reaches away from the shell; the path is already fixed when the restore
                // runs, so the fill keeps the ellipse's shape.
                cairo_arc(cr, 0, side * 1.2, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_fill(cr);
            }
        }
        // The head is filled before the shell, so the shell paints over any overlap.
        cairo_arc(cr, w * 0.38, 0, h * 0.13, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_scale(cr, w * 0.33, h * 0.34);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, body);
        cairo_fill(cr);
        setColour(cr, shade(body, 0.6));
        cairo_set_line_width(cr, std::max(1.0, h * 0.03));
        // Three plates at −0.12w, 0 and +0.12w, stroked together in a darker body colour.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * w * 0.12, -h * 0.3);
            cairo_line_to(cr, i * w * 0.12, h * 0.3);
        }
        cairo_stroke(cr);
    } else {
        // A bill shortens the body: its nose sits at 0.3w instead of 0.5w, and the bill triangle
        // fills the tip out to 0.5w.
        const double nose = look.sword ? w * 0.3 : w * 0.5;
        // With the default tailSize 0.3 the body starts at −0.2w, leaving the last 0.3w for the
        // tail.
        const double tailRoot = -w * (0.5 - look.tailSize);
        // Tail.
        setColour(cr, fin);
        cairo_move_to(cr, tailRoot + w * 0.05, 0);
        cairo_line_to(cr, -w * 0.5, -h * 0.45 + swing * h * 0.12);
        cairo_line_to(cr, -w * 0.42, swing * h * 0.1);
        cairo_line_to(cr, -w * 0.5, h * 0.45 + swing * h * 0.12);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Fins.
        cairo_move_to(cr, -w * 0.1, -h * 0.3);
        // The upper fin reaches 1.5 times finHeight, the lower one finHeight.
        cairo_line_to(cr, w * 0.02, -h * (0.3 + look.finHeight * 1.5));
        cairo_line_to(cr, w * 0.15, -h * 0.3);
        cairo_close_path(cr);
        cairo_move_to(cr, -w * 0.05, h * 0.3);
        cairo_line_to(cr, w * 0.02, h * (0.3 + look.finHeight));
        cairo_line_to(cr, w * 0.12, h * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (look.sword) {
            cairo_move_to(cr, nose - w * 0.02, -h * 0.05);
            cairo_line_to(cr, w * 0.5, 0);
            cairo_line_to(cr, nose - w * 0.02, h * 0.08);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        // Body.
        const double length = nose - tailRoot;
        // The body ellipse spans tailRoot to nose; with the defaults and no bill, length is 0.7w
        // and its centre sits at 0.15w.
        cairo_save(cr);
        cairo_translate(cr, (nose + tailRoot) / 2, 0);
        cairo_scale(cr, length / 2, h * 0.34);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        // The gradient spans the body's height, from a darker back to a lighter belly;
        // fill_preserve keeps the body path for the clip that follows.
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, -h * 0.34, 0, h * 0.34);
        const Colour top = shade(body, 0.75), belly = shade(body, 1.45);
        cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, alpha);
        cairo_pattern_add_color_stop_rgba(gradient, 1, belly.r, belly.g, belly.b, alpha);
        cairo_set_source(cr, gradient);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(gradient);
        // Clipping to the body lets the full-height bands and the spots show only on it; the
        // restore drops the clip and new_path clears the kept body path.
        cairo_save(cr);
        cairo_clip(cr);
        Colour mark = look.spots ? shade(body, 0.5) : Colour { 1, 1, 1, 0.85 * alpha };
        setColour(cr, mark);
        for (int i = 0; i < look.stripes; ++i) {
            // Bands are spaced evenly along the body: with 2 bands they sit at length/3 and
            // 2·length/3 from tailRoot.
            const double x = tailRoot + length * (i + 1) / (look.stripes + 1);
            cairo_rectangle(cr, x - w * 0.025, -h * 0.5, w * 0.05, h);
        }
        cairo_fill(cr);
        if (look.spots) {
            // Seven spots step 0.11 of the length, from 0.15 to 0.81, alternating just below and
            // just above the centre line.
            for (int i = 0; i < 7; ++i) {
                cairo_arc(cr, tailRoot + length * (0.15 + 0.11 * i), h * (i % 2 ? 0.12 : -0.14), h * 0.05, 0,
                    2 * M_PI);
            }
            cairo_fill(cr);
        }
        cairo_restore(cr);
        cairo_new_path(cr);
        // Eye.
        const double eyeX = nose - length * 0.17, eyeR = std::max(1.2, h * 0.07);
        cairo_arc(cr, eyeX, -h * 0.07, eyeR, 0, 2 * M_PI);
        setColour(cr, { 1, 1, 1, alpha });
        cairo_fill(cr);
        // Past dying 0.3 the pupil becomes a cross.
        if (dying > 0.3) {
            setColour(cr, { 0, 0, 0, alpha });
            cairo_set_line_width(cr, eyeR * 0.5);
            cairo_move_to(cr, eyeX - eyeR * 0.6, -h * 0.07 - eyeR * 0.6);
            cairo_line_to(cr, eyeX + eyeR * 0.6, -h * 0.07 + eyeR * 0.6);
            cairo_move_to(cr, eyeX + eyeR * 0.6, -h * 0.07 - eyeR * 0.6);
            cairo_line_to(cr, eyeX - eyeR * 0.6, -h * 0.07 + eyeR * 0.6);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, eyeX + eyeR * 0.2, -h * 0.07, eyeR * 0.55, 0, 2 * M_PI);
            setColour(cr, { 0, 0, 0, alpha });
            cairo_fill(cr);
        }
        // The lure's stalk arches from the top of the head to just past the nose and ends in a
        // pale yellow bulb.
        if (look.lure) {
            setColour(cr, fin);
            cairo_set_line_width(cr, std::max(1.0, h * 0.03));
            cairo_move_to(cr, nose - length * 0.25, -h * 0.3);
            cairo_curve_to(
                cr, nose - length * 0.1, -h * 0.5, nose + w * 0.02, -h * 0.48, nose + w * 0.02, -h * 0.38);
            cairo_stroke(cr);
            cairo_arc(cr, nose + w * 0.02, -h * 0.36, h * 0.08, 0, 2 * M_PI);
            setColour(cr, { 1, 1, 0.5, alpha });
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace assets
