/*
 * Paints the underwater backgrounds: each stage picks one entry of a fixed table of seas, and
 * drawSea layers water, light shafts, ridges, floor growth, sand detail and bubbles onto a cairo
 * context w by h in size. Placement comes from Scatter generators seeded from the sea, so the same
 * sea at the same size always gives the same picture, and the order of scatter.next calls is part
 * of that result. drawBlurred renders the same scene into a small image, box-blurs it and
 * stretches it back for the pause screen. seaPicture and drawOpenWater are the entry points, and
 * screenPicture attaches phone and tablet screen sizes to any drawing.
 */
#include "assets/bundle/Art.h"
#include "assets/bundle/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assets {

namespace {

    // What makes one sea differ from another: its water, its light, its floor
    // and what grows there.
    struct Sea {
        // The three stops of the water's vertical gradient, top to bottom.
        Colour surface, middle, depth;
        // Used as the alpha of the shafts' top colour stop, so 0 gives no visible shafts.
        double rays; // strength of the light from above
        Colour floor, floorShade;
        Colour far; // the distant ridge
        // Chooses the branch of the near-growth switch in drawSea, and for Kelp also the haze
        // colour of far growth and the starfish colour.
        enum Growth { Reef, Kelp, Wreck } growth;
        // Seeds the shafts in water and, transformed, the scenery Scatter in drawSea.
        unsigned seed;
    };

    // Entries 0 to 2 are stages 1 to 3 through seaPicture's clamp; entry 3 is reached only through
    // drawOpenWater, which draws it bare.
    const Sea kSeas[] = {
        // A sunny reef: turquoise shallows, pale sand, corals.
        { rgb(90, 215, 230), rgb(30, 140, 200), rgb(15, 70, 150), 0.28, rgb(240, 215, 150), rgb(205, 170, 105),
            rgb(60, 150, 190), Sea::Reef, 11 },
        // A kelp forest at dusk: deep violet-blue, dark rock, tall kelp.
        { rgb(70, 110, 200), rgb(35, 55, 140), rgb(20, 20, 75), 0.12, rgb(95, 90, 120), rgb(60, 55, 85),
            rgb(45, 60, 130), Sea::Kelp, 23 },
        // A green lagoon with a wreck: jade water, reddish sand, anemones.
        { rgb(120, 210, 170), rgb(40, 140, 120), rgb(15, 65, 70), 0.2, rgb(200, 140, 95), rgb(150, 95, 65),
            rgb(45, 120, 105), Sea::Wreck, 37 },
        // The menu's open water: the reef's colours, no floor growth in the way.
        { rgb(100, 200, 235), rgb(35, 120, 200), rgb(12, 45, 120), 0.35, rgb(235, 210, 150), rgb(200, 165, 100),
            rgb(50, 120, 180), Sea::Reef, 5 },
    };

    void water(cairo_t* cr, const Sea& sea, double w, double h)
    {
        // Vertical gradient over the full height, with stops at 0, 0.45 and 1 for surface, middle
        // and depth.
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
        for (const auto& [at, colour] :
            { std::pair { 0.0, sea.surface }, std::pair { 0.45, sea.middle }, std::pair { 1.0, sea.depth } }) {
            cairo_pattern_add_color_stop_rgb(gradient, at, colour.r, colour.g, colour.b);
        }
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        // Shafts of light slanting down from the surface.
        Scatter scatter(sea.seed);
        // The shaft count follows the aspect ratio: a square canvas gets 4, one half as wide as
        // tall gets 2, and one under a quarter as wide as tall gets none.
        const int shafts = static_cast<int>(w / h * 4);
        for (int i = 0; i < shafts; ++i) {
            // Each shaft starts inside its own 1/shafts slice of the width, 10 to 70% of the way
            // across it; spread sets how wide it is.
            const double x = w * (i + scatter.next(0.1, 0.7)) / shafts, spread = h * scatter.next(0.08, 0.2);
            // The gradient runs from alpha rays at the surface down to zero at 0.8h, so every
            // shaft fades out before reaching the floor.
            cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, 0, h * 0.8);
            cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 0.9, sea.rays);
            cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 0.9, 0);
            cairo_set_source(cr, light);
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + spread * 0.4, 0);
            // The bottom edge is pushed 0.3h to the right of the top, which gives the slant.
            cairo_line_to(cr, x + spread * 1.8 + h * 0.3, h * 0.8);
            cairo_line_to(cr, x + h * 0.3, h * 0.8);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_pattern_destroy(light);
        }
        // Ripples of the surface.
        cairo_set_line_width(cr, h * 0.004);
        setColour(cr, { 1, 1, 1, 0.25 });
        // Starts 0.05h left of the canvas so the first ripple enters from the edge; ripples repeat
        // every 0.12h and are all stroked together afterwards.
        for (double x = -h * 0.05; x < w; x += h * 0.12) {
            cairo_move_to(cr, x, h * 0.015);
            cairo_curve_to(cr, x + h * 0.03, 0, x + h * 0.06, h * 0.03, x + h * 0.09, h * 0.015);
        }
        cairo_stroke(cr);
    }

    // A line of hills across the width, between the heights (fractions of h).
    void ridge(cairo_t* cr, Scatter& scatter, double w, double h, double high, double low, const Colour& colour)
    {
        // The outline starts at the bottom-left and ends at the bottom-right, so the closed shape
        // fills everything below the hill line.
        cairo_move_to(cr, 0, h);
        // Hump count grows with the aspect ratio, with two more than that always added: a canvas
        // half as wide as tall gets 1 + 2 = 3 humps.
        const int humps = static_cast<int>(w / h * 3) + 2;
        // The callers pass high smaller than low because y grows downward; next works with either
        // order, so each crest lands between the two fractions of h.
        double y = h * scatter.next(high, low);
        cairo_line_to(cr, 0, y);
        for (int i = 1; i <= humps; ++i) {
            const double x0 = w * (i - 1) / humps, x1 = w * i / humps;
            const double next = h * scatter.next(high, low);
            // Both control points sit 0.03h above their end heights, so every hump bows upward
            // between its crests.
            cairo_curve_to(cr, x0 + (x1 - x0) * 0.4, y - h * 0.03, x0 + (x1 - x0) * 0.6, next - h * 0.03, x1, next);
            y = next;
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        // The gradient starts 0.05h above the highest possible crest so the lightest tone lands on
        // the hilltops; outline 0 means a plain fill.
        paint(cr, colour, h * high - h * 0.05, h, 0);
    }

    // Strokes one segment, then recurses twice from its end with 0.72 of the length, 0.75 of the
    // width and the angle turned by -0.45 and +0.4 radians. A depth of 3 draws 1 + 2 + 4 + 8 = 15
    // segments.
    void coralBranch(cairo_t* cr, double x, double y, double length, double angle, int depth, double width)
    {
        const double x1 = x + length * std::cos(angle), y1 = y + length * std::sin(angle);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        if (depth > 0) {
            coralBranch(cr, x1, y1, length * 0.72, angle - 0.45, depth - 1, width * 0.75);
            coralBranch(cr, x1, y1, length * 0.72, angle + 0.4, depth - 1, width * 0.75);
        }
    }

    void coral(cairo_t* cr, double x, double y, double size, const Colour& colour)
    {
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The outline first, the colour over it: one outlined shape.
        for (int pass = 0; pass < 2; ++pass) {
            setColour(cr, pass == 0 ? shade(colour, 0.4) : colour);
            // Only the dark first pass gets the extra 5% of size in width, so once the colour pass
            // covers it a rim of half that width shows on each side of every branch.
            const double extra = pass == 0 ? size * 0.05 : 0;
            // An angle of -pi/2 points straight up from the base at (x, y).
            coralBranch(cr, x, y, size * 0.4, -M_PI / 2, 3, size * 0.12 + extra);
        }
        cairo_restore(cr);
    }

    void seaweed(cairo_t* cr, double x, double y, double height, double sway, const Colour& colour, double width)
    {
        // A closed blade: up the left edge to the tip, then back down the right edge. Sway pushes
        // the control points in opposite directions along each edge, which bends the blade.
        cairo_move_to(cr, x - width / 2, y);
        cairo_curve_to(cr, x - width / 2 + sway, y - height * 0.35, x - width / 2 - sway, y - height * 0.7,
            x + sway * 0.5, y - height);
        cairo_curve_to(cr, x + width / 2 - sway, y - height * 0.7, x + width / 2 + sway, y - height * 0.35,
            x + width / 2, y);
        cairo_close_path(cr);
        paint(cr, colour, y - height, y, std::max(0.6, width * 0.12));
    }

    void kelp(cairo_t* cr, Scatter& scatter, double x, double y, double height, const Colour& colour)
    {
        const double width = height * 0.05;
        seaweed(cr, x, y, height, height * 0.08, colour, width);
        // Leaves along the stalk.
        for (double t = 0.2; t < 0.95; t += 0.15) {
            // The side comes from the parity of t * 20 truncated: t = 0.2 gives 4, even, so the
            // leaf tips to -1.
            const double side = (static_cast<int>(t * 20) % 2) ? 1 : -1;
            const double ly = y - height * t, lx = x + std::sin(t * 6) * height * 0.03;
            // A long blade tipped up and out from the stalk.
            cairo_save(cr);
            cairo_translate(cr, lx, ly);
            cairo_rotate(cr, side * 0.9);
            cairo_translate(cr, 0, -height * 0.06);
            // The unit circle becomes an ellipse through this scale. Cairo keeps the path in
            // device space, so restoring before paint leaves the ellipse shape while the gradient
            // and outline width are taken unscaled.
            cairo_scale(cr, height * 0.022, height * 0.07);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            // This call also draws from scatter, so the number of kelp stalks changes every later
            // value drawSea takes from the same generator.
            paint(cr, shade(colour, scatter.next(0.9, 1.2)), ly - height * 0.12, ly, std::max(0.5, width * 0.3));
        }
    }

    void rock(cairo_t* cr, double x, double y, double size, const Colour& colour)
    {
        // A lumpy dome with its flat base on y, from 0.5 size left to 0.5 size right.
        cairo_move_to(cr, x - size * 0.5, y);
        cairo_curve_to(cr, x - size * 0.55, y - size * 0.45, x - size * 0.1, y - size * 0.6, x + size * 0.15,
            y - size * 0.5);
        cairo_curve_to(cr, x + size * 0.45, y - size * 0.42, x + size * 0.6, y - size * 0.2, x + size * 0.5, y);
        cairo_close_path(cr);
        paint(cr, colour, y - size * 0.6, y, size * 0.03);
    }

    void anemone(cairo_t* cr, double x, double y, double size, const Colour& colour)
    {
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Dark wide strokes first, the colour narrower on top, giving every tentacle an outline.
        for (int pass = 0; pass < 2; ++pass) {
            setColour(cr, pass == 0 ? shade(colour, 0.4) : colour);
            cairo_set_line_width(cr, size * (pass == 0 ? 0.11 : 0.07));
            for (int i = 0; i < 9; ++i) {
                // Nine angles spread evenly from -0.15 pi to -0.85 pi, so the tentacles fan upward
                // and outward from a point just above y.
                const double a = -M_PI * (0.15 + 0.7 * i / 8);
                cairo_move_to(cr, x, y - size * 0.15);
                cairo_curve_to(cr, x + size * 0.3 * std::cos(a), y - size * 0.15 + size * 0.3 * std::sin(a),
                    x + size * 0.5 * std::cos(a) + size * 0.05, y + size * 0.5 * std::sin(a),
                    x + size * 0.55 * std::cos(a), y + size * 0.6 * std::sin(a));
            }
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        cairo_save(cr);
        // After the tentacles, a scaled unit circle makes the squat body over their roots.
        cairo_translate(cr, x, y - size * 0.08);
        cairo_scale(cr, size * 0.22, size * 0.14);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        paint(cr, shade(colour, 0.8), y - size * 0.2, y, size * 0.03);
    }

    void wreck(cairo_t* cr, double x, double y, double size, const Colour& colour)
    {
        // A sunken hull tipped on its side, a broken mast and portholes.
        cairo_save(cr);
        // Every coordinate below is relative to the wreck's centre in a frame tilted by -0.12
        // radians; the restore at the end undoes both steps.
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.12);
        cairo_move_to(cr, -size * 0.6, -size * 0.05);
        cairo_line_to(cr, size * 0.55, -size * 0.2);
        cairo_line_to(cr, size * 0.4, size * 0.1);
        cairo_line_to(cr, -size * 0.45, size * 0.15);
        cairo_close_path(cr);
        paint(cr, colour, -size * 0.2, size * 0.15, size * 0.02);
        cairo_move_to(cr, size * 0.0, -size * 0.12);
        cairo_line_to(cr, size * 0.12, -size * 0.6);
        cairo_set_line_width(cr, size * 0.04);
        setColour(cr, shade(colour, 0.6));
        cairo_stroke(cr);
        cairo_move_to(cr, size * 0.1, -size * 0.5);
        cairo_line_to(cr, size * 0.3, -size * 0.45);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            // Four portholes, each 0.2 size further right and 0.025 size higher, following the
            // hull's slope.
            cairo_arc(cr, -size * 0.35 + i * size * 0.2, -size * 0.02 - i * size * 0.025, size * 0.035, 0, 2 * M_PI);
            setColour(cr, shade(colour, 0.4));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }

    void seaStar(cairo_t* cr, double x, double y, double size, const Colour& colour, double turn)
    {
        // star takes a radius, so half of size makes size the star's full width.
        star(cr, x, y, size / 2, 5, 0.45, colour, turn);
    }

    void drawSea(cairo_t* cr, const Sea& sea, double w, double h, bool bare)
    {
        water(cr, sea, w, h);
        // A different seed from the one in water gives the scenery its own sequence. From here on,
        // every next call must stay in order, or the picture of each stage changes.
        Scatter scatter(sea.seed * 7 + 1);
        // The far ridge first, then a nearer and darker one over it; painting order sets depth.
        ridge(cr, scatter, w, h, 0.66, 0.78, mix(sea.far, sea.middle, 0.3));
        ridge(cr, scatter, w, h, 0.78, 0.86, mix(sea.floorShade, sea.far, 0.45));
        if (bare) {
            // The bare scene ends with a low floor ridge at 0.9 to 0.94 of the height and no
            // growth, rocks or bubbles.
            ridge(cr, scatter, w, h, 0.9, 0.94, sea.floor);
            return;
        }
        // Sizes are set against a reference 320 units high: h = 640 gives unit 2.
        const double unit = h / 320;
        // Counts one slot per 60 units of width, with a minimum of 4: w = h gives 320 / 60 = 5.3,
        // so 5.
        const int across = std::max(4, static_cast<int>(w / (60 * unit)));
        // Far growth, in the haze of the water.
        for (int i = 0; i < across; ++i) {
            const double x = w * (i + scatter.next(0.1, 0.9)) / across, y = h * scatter.next(0.8, 0.86);
            // The growth colour is mixed 55% toward the far colour, so it reads as distant.
            const Colour haze = mix(sea.growth == Sea::Kelp ? rgb(90, 110, 50) : palette::leaf, sea.far, 0.55);
            seaweed(cr, x, y, unit * scatter.next(25, 55), unit * scatter.next(-6, 6), haze, unit * 5);
        }
        if (sea.growth == Sea::Wreck) {
            // Drawn after the far growth but before the floor ridge, so the ridge hides the hull's
            // lower part.
            wreck(cr, w * 0.72, h * 0.86, unit * 170, mix(rgb(110, 80, 55), sea.far, 0.35));
        }
        ridge(cr, scatter, w, h, 0.88, 0.93, sea.floor);
        // Near growth along the floor, thicker at the sides so the middle stays open for play.
        for (int i = 0; i < across * 2; ++i) {
            const double t = (i + scatter.next(0.1, 0.9)) / (across * 2);
            const double edge = std::fabs(t - 0.5) * 2; // 0 middle, 1 at a side
            const double x = w * t, y = h * scatter.next(0.92, 0.99);
            // The factor runs from 0.6 at the centre to 1.3 at either side, so pieces at the edges
            // are more than twice as large as those in the middle.
            const double size = unit * scatter.next(30, 55) * (0.6 + 0.7 * edge);
            switch (sea.growth) {
            case Sea::Reef: {
                const Colour corals[] = { palette::coral, rgb(255, 150, 60), rgb(235, 90, 170), rgb(250, 200, 80) };
                // Colour cycles every 4 and shape every 3, so the pairing of colour and shape
                // repeats only every 12 pieces.
                const Colour colour = corals[i % 4];
                if (i % 3 == 0) {
                    fan(cr, x, y, size * 1.1, colour);
                } else if (i % 3 == 1) {
                    coral(cr, x, y, size, colour);
                } else {
                    seaweed(cr, x, y, size * 1.2, unit * scatter.next(-8, 8), palette::leaf, unit * 7);
                }
                break;
            }
            case Sea::Kelp:
                // Kelp fills the outer parts, where t < 0.275 or t > 0.725, plus every fourth
                // slot; the rest are rocks. Kelp height grows from 1.5 to 4.5 times size toward
                // the sides.
                if (edge > 0.45 || i % 4 == 0) {
                    kelp(cr, scatter, x, y, size * (1.5 + 3 * edge), rgb(120, 130, 50));
                } else {
                    rock(cr, x, y, size * 0.8, sea.floorShade);
                }
                break;
            case Sea::Wreck: {
                const Colour colours[] = { rgb(250, 110, 160), rgb(170, 110, 250), rgb(255, 190, 70) };
                if (i % 2 == 0) {
                    // (i / 2) counts only the anemones, so their colours cycle through all three
                    // in turn.
                    anemone(cr, x, y, size * 0.8, colours[(i / 2) % 3]);
                } else {
                    rock(cr, x, y, size * 0.7, mix(sea.floorShade, rgb(90, 100, 90), 0.4));
                }
                break;
            }
            }
        }
        // Pebbles, shells and starfish on the sand.
        for (int i = 0; i < across * 2; ++i) {
            const double x = w * scatter.next(), y = h * scatter.next(0.955, 0.995);
            // Every fifth piece of sand detail is a starfish; the others are small pebbles, each
            // an ellipse scaled from a unit circle.
            if (i % 5 == 0) {
                seaStar(cr, x, y, unit * 9, sea.growth == Sea::Kelp ? rgb(255, 120, 90) : rgb(255, 150, 60),
                    scatter.next(0, 1));
            } else {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, unit * scatter.next(2, 4), unit * scatter.next(1.3, 2.3));
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                paint(cr, shade(sea.floorShade, scatter.next(0.8, 1.2)), y - unit * 2, y + unit * 2, 0);
            }
        }
        // Bubbles rising at the sides.
        for (int i = 0; i < across; ++i) {
            // Odd i goes to the left strip at 2 to 15% of the width and even i to the right strip
            // at 85 to 98%, so bubbles stay out of the middle.
            const double x = i % 2 ? w * scatter.next(0.02, 0.15) : w * scatter.next(0.85, 0.98);
            bubble(cr, x, h * scatter.next(0.15, 0.8), unit * scatter.next(2, 5));
        }
    }

    // Two passes of a 3x3 box over the surface's (premultiplied) channels,
    // edges repeated, so the stretched picture shows no steps.
    void softenPixels(cairo_surface_t* surface)
    {
        // Flush makes any pending cairo drawing land in memory before the bytes are read;
        // mark_dirty at the end tells cairo they were changed directly.
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        // Each pass reads a snapshot taken at its start, so every output pixel averages neighbours
        // from before that pass rather than values already blurred in it.
        std::vector<unsigned char> copy(data, data + static_cast<std::size_t>(stride) * h);
        for (int pass = 0; pass < 2; ++pass) {
            std::copy(data, data + copy.size(), copy.begin());
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) {
                                // Clamping repeats the edge pixels: a corner pixel's 3x3 box
                                // counts the corner itself four times.
                                const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                                sum += copy[static_cast<std::size_t>(sy) * stride + sx * 4 + c];
                            }
                        }
                        // Each channel gets the integer average of nine samples, rounded down,
                        // written at 4 bytes per pixel with rows stride bytes apart.
                        data[static_cast<std::size_t>(y) * stride + x * 4 + c] = static_cast<unsigned char>(sum / 9);
                    }
                }
            }
        }
        cairo_surface_mark_dirty(surface);
    }

    // The sea drawn small and stretched back over the canvas: a soft blur
    // for the pause screen, made in one pass whatever the size.
    void drawBlurred(cairo_t* cr, const Sea& sea, double w, double h)
    {
        constexpr double kShrink = 8;
        double px = w, py = h;
        // Measures the canvas in device pixels, so the blur strength follows the output
        // resolution: a 640 x 1136 device area gives an 80 x 142 image. fabs handles transforms
        // that flip an axis.
        cairo_user_to_device_distance(cr, &px, &py);
        const int sw = std::max(2, static_cast<int>(std::ceil(std::fabs(px) / kShrink)));
        const int sh = std::max(2, static_cast<int>(std::ceil(std::fabs(py) / kShrink)));
        cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
        cairo_t* s = cairo_create(small);
        // Scaling the small context lets drawSea keep working in the caller's w and h units.
        cairo_scale(s, sw / w, sh / h);
        drawSea(s, sea, w, h, false);
        cairo_destroy(s);
        softenPixels(small);
        cairo_save(cr);
        // The inverse scale stretches the small image back over the w by h area.
        cairo_scale(cr, w / sw, h / sh);
        cairo_set_source_surface(cr, small, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        // Bilinear filtering smooths the enlarged pixels; PAD repeats the border pixels so the
        // picture's edges do not fade to transparent.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(small);
        // Dimmed, so the pause menu stands out.
        cairo_set_source_rgba(cr, 0.02, 0.05, 0.12, 0.3);
        cairo_paint(cr);
    }

} // namespace

Picture screenPicture(const std::string& name, Drawing draw)
{
    // Built with the phone screen size; the tablet size is set on the fields below.
    Picture picture { name, kPhoneScreenWidth, kPhoneScreenHeight, std::move(draw) };
    picture.tabletWidth = kTabletScreenWidth;
    picture.tabletHeight = kTabletScreenHeight;
    return picture;
}

Picture seaPicture(const std::string& name, int stage, bool blurred)
{
    // Stages below 1 draw the first sea and stages above 3 the third, e.g. stage 7 uses entry 2.
    const Sea& sea = kSeas[std::clamp(stage, 1, 3) - 1];
    // The lambda keeps a reference to an entry of the static table, which outlives the returned
    // Picture, and copies the blurred flag.
    return screenPicture(name, [&sea, blurred](cairo_t* cr, double w, double h) {
        if (blurred) {
            drawBlurred(cr, sea, w, h);
        } else {
            drawSea(cr, sea, w, h, false);
        }
    });
}

// Entry 3 drawn bare: water, three ridges and nothing else.
void drawOpenWater(cairo_t* cr, double w, double h) { drawSea(cr, kSeas[3], w, h, true); }

} // namespace assets
