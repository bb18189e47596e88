// Every interface picture by name: a table of name prefixes, each with the
// drawing of its family (button, board, lettering, icon, effect frame) and
// what that family varies by (colour, pictogram, words). A name that no rule
// covers has no drawing, and the generator stops on it.
#include "assets/bundle/Art.h"
#include "assets/bundle/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace assets {

namespace {

    bool endsWith(const std::string& text, const std::string& end)
    {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

    std::string stem(const std::string& name)
    {
        const auto dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }

    // The name without its folder, extension and language ("_cn", "_tr", "_jp").
    std::string plainStem(const std::string& name)
    {
        std::string s = stem(name.substr(name.rfind('/') + 1));
        for (const char* language : { "_cn", "_tr", "_jp" }) {
            if (endsWith(s, language)) {
                s.erase(s.size() - 3);
            }
        }
        return s;
    }

    // What a family's drawing varies by, for one name.
    struct Look {
        std::string stem; // plain stem
        std::string text; // the words to set, in the picture's language
        Colour colour;
        Icon icon;
        int number = 0; // the first number after the rule's prefix
        int state = 0; // the last number of the name: 1 normal, 2 pressed, or a frame
        bool pressed = false;
    };

    using Draw = void (*)(cairo_t*, double w, double h, const Look&);

    struct Rule {
        const char* prefix;
        Draw draw;
        const char* words = "";
        Colour colour = palette::sea;
        Icon icon = Icon::Star;
    };

    int firstNumber(const std::string& text, std::size_t from)
    {
        while (from < text.size() && !std::isdigit(static_cast<unsigned char>(text[from]))) {
            ++from;
        }
        return from < text.size() ? std::atoi(text.c_str() + from) : 0;
    }

    int lastNumber(const std::string& text)
    {
        std::size_t end = text.size();
        while (end > 0 && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) {
            --end;
        }
        std::size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) {
            --start;
        }
        return start < end ? std::atoi(text.c_str() + start) : 0;
    }

    double small(double w, double h) { return std::min(w, h); }

    // ---- Families ------------------------------------------------------

    void lettering(cairo_t* cr, double w, double h, const Look& l)
    {
        words(cr, l.text, w / 2, h / 2, w * 0.96, h * 0.72, l.colour);
    }

    // The rank titles, all at one letter height: low enough that "Novice"
    // is short enough to stand right of the level's slot in how to play,
    // where the tablet sets the two closest.
    void rankTitle(cairo_t* cr, double w, double h, const Look& l)
    {
        words(cr, l.text, w / 2, h / 2, w * 0.96, h * 0.52, l.colour);
    }

    // The tutorial's closing words: the game centres their pictures at
    // four fifths of the closing board's width, so the words stand in the
    // pictures' left part, clear of the board's rounded inner corner; the
    // right part, past the board's edge, stays empty.
    void closingWords(cairo_t* cr, double w, double h, const Look& l)
    {
        words(cr, l.text, w * 0.31, h / 2, w * 0.62, h * 0.72, l.colour);
    }

    // The stage's speciality on the ribbon that hangs out from under the
    // stage picture's frame: the game centres the words' picture near where
    // the frame begins, so the words stand in its left part, on the ribbon's
    // open end, a line a word when there are two, both lines at one size;
    // the right part, under the frame, stays empty.
    void specialityWords(cairo_t* cr, double w, double h, const Look& l)
    {
        const double x = w * 0.35, width = w * 0.58;
        const size_t space = l.text.find(' ');
        if (space == std::string::npos) {
            words(cr, l.text, x, h * 0.45, width, h * 0.4, l.colour);
            return;
        }
        const std::string lines[] = { l.text.substr(0, space), l.text.substr(space + 1) };
        double size = h * 0.3;
        for (const std::string& line : lines) {
            cairo_text_extents_t extents;
            size = std::min(size, fitText(cr, line, width - std::max(0.6, size / 6) * 2, size, extents));
        }
        words(cr, lines[0], x, h * 0.3, width, size, l.colour);
        words(cr, lines[1], x, h * 0.6, width, size, l.colour);
    }

    // A ribbon plaque with the words on it.
    void banner(cairo_t* cr, double w, double h, const Look& l)
    {
        if (w < h * 2.2) {
            // Too square for a ribbon: a starburst badge with the words across it.
            star(cr, w / 2, h / 2, small(w, h) * 0.48, 14, 0.82, l.colour);
            words(cr, l.text, w / 2, h / 2, w * 0.98, h * 0.3, palette::white);
            return;
        }
        const double tail = h * 0.45;
        for (int side : { -1, 1 }) {
            const double x = side < 0 ? 0 : w;
            cairo_move_to(cr, x, h * 0.25);
            cairo_line_to(cr, x - side * tail, h * 0.25);
            cairo_line_to(cr, x - side * tail, h * 0.95);
            cairo_line_to(cr, x, h * 0.95);
            cairo_line_to(cr, x - side * tail * 0.4, h * 0.6);
            cairo_close_path(cr);
            paint(cr, shade(l.colour, 0.7), h * 0.25, h, std::max(0.6, h * 0.04));
        }
        roundedRect(cr, tail * 0.7, h * 0.05, w - tail * 1.4, h * 0.78, h * 0.15);
        cairo_path_t* plate = cairo_copy_path(cr);
        paint(cr, l.colour, h * 0.05, h * 0.83, std::max(0.6, h * 0.05));
        cairo_append_path(cr, plate);
        gloss(cr, h * 0.05, h * 0.83);
        cairo_new_path(cr);
        cairo_path_destroy(plate);
        words(cr, l.text, w / 2, h * 0.44, w - tail * 1.8, h * 0.5, palette::white);
    }

    void wordButton(cairo_t* cr, double w, double h, const Look& l)
    {
        button(cr, 0, 0, w, h, l.colour, l.pressed);
        const double drop = l.pressed ? h * 0.04 : -h * 0.03;
        words(cr, l.text, w / 2, h / 2 + drop, w * 0.86, std::min(h * 0.5, 22.0), palette::white);
    }

    void blankButton(cairo_t* cr, double w, double h, const Look& l) { button(cr, 0, 0, w, h, l.colour, l.pressed); }

    void iconButton(cairo_t* cr, double w, double h, const Look& l)
    {
        const double s = small(w, h);
        button(cr, (w - s) / 2, (h - s) / 2, s, s, l.colour, l.pressed);
        icon(cr, l.icon, w / 2, h / 2 + (l.pressed ? s * 0.03 : -s * 0.03), s * 0.62, palette::white);
    }

    // The lottery button: the main menu sets its picture 20 points over the
    // screen's top edge, so the button stands in the picture's lower square
    // under an empty band.
    void lowIconButton(cairo_t* cr, double w, double h, const Look& l)
    {
        cairo_save(cr);
        cairo_translate(cr, 0, h - w);
        iconButton(cr, w, w, l);
        cairo_restore(cr);
    }

    // The cannon's level buttons and the special selector's arrows: the code
    // puts the sign at 0.4 of the width and height and mirrors the left one,
    // so the face is centred there with a small chevron pointing outward.
    void levelButton(cairo_t* cr, double w, double h, const Look& l)
    {
        const double s = small(w, h) * 0.72, cx = w * 0.4, cy = h * 0.6;
        button(cr, cx - s / 2, cy - s / 2, s, s, l.colour, l.pressed);
        const double tip = w * 0.98, base = cx + s / 2 + w * 0.03, half = s * 0.22;
        cairo_move_to(cr, base, cy - half);
        cairo_line_to(cr, tip, cy);
        cairo_line_to(cr, base, cy + half);
        cairo_close_path(cr);
        paint(cr, l.colour, cy - half, cy + half, std::max(0.6, s * 0.04));
    }

    // The two-player cannon's plate: a low metal step the cannon stands on.
    void cannonPlate(cairo_t* cr, double w, double h, const Look&)
    {
        const double lip = h * 0.3;
        cairo_move_to(cr, lip * 2, 1);
        cairo_line_to(cr, w - lip * 2, 1);
        cairo_line_to(cr, w - 1, h - 1);
        cairo_line_to(cr, 1, h - 1);
        cairo_close_path(cr);
        paint(cr, rgb(110, 125, 150), 1, h - 1, 1.2);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, lip * 2.4, lip);
        cairo_line_to(cr, w - lip * 2.4, lip);
        cairo_stroke(cr);
    }

    // A wide button with its pictogram on the left and its words beside it.
    void iconWordButton(cairo_t* cr, double w, double h, const Look& l)
    {
        if (w < h * 1.8) {
            iconButton(cr, w, h, l);
            return;
        }
        button(cr, 0, 0, w, h, l.colour, l.pressed);
        const double s = h * 0.7, y = h / 2 + (l.pressed ? h * 0.03 : -h * 0.03);
        icon(cr, l.icon, h * 0.5, y, s, palette::white);
        words(cr, l.text, (w + h * 0.8) / 2, y, w - h * 1.1, std::min(h * 0.45, 20.0), palette::white);
    }

    // A button with its pictogram above a caption that says what it does.
    void captionedIconButton(cairo_t* cr, double w, double h, const Look& l)
    {
        button(cr, 0, 0, w, h, l.colour, l.pressed);
        const double drop = l.pressed ? h * 0.03 : -h * 0.03;
        icon(cr, l.icon, w / 2, h * 0.36 + drop, h * 0.46, palette::white);
        words(cr, l.text, w / 2, h * 0.79 + drop, w * 0.96, h * 0.27, palette::white);
    }

    void iconAlone(cairo_t* cr, double w, double h, const Look& l)
    {
        icon(cr, l.icon, w / 2, h / 2, small(w, h) * 0.95, l.colour);
    }

    void board(cairo_t* cr, double w, double h, const Look& l)
    {
        panel(cr, 0, 0, w, h, l.colour);
        if (!l.text.empty()) {
            words(cr, l.text, w / 2, std::min(h * 0.14, 24.0), w * 0.7, std::min(h * 0.12, 22.0), palette::gold);
        }
    }

    // A board with a fish swimming across its corner: dialogs and tips.
    void fishBoard(cairo_t* cr, double w, double h, const Look& l)
    {
        board(cr, w, h, l);
        fishIcon(cr, w - small(w, h) * 0.22, h - small(w, h) * 0.18, small(w, h) * 0.28, palette::coral);
        bubble(cr, w - small(w, h) * 0.05, h - small(w, h) * 0.35, small(w, h) * 0.04);
    }

    // The tutorial's closing board: what each chapter taught, a line with
    // its pictogram each, above the corner where the game sets its closing
    // words.
    void howToPlayBoard(cairo_t* cr, double w, double h, const Look& l)
    {
        board(cr, w, h, l);
        const struct {
            Icon icon;
            const char* text;
        } lines[] = {
            { Icon::Fish, "Tap the water to fire a net" },
            { Icon::Plus, "Raise the level for bigger nets" },
            { Icon::Laser, "A full gauge raises the laser" },
        };
        const double step = h * 0.15;
        for (int i = 0; i < 3; ++i) {
            const double y = h * 0.3 + step * i;
            icon(cr, lines[i].icon, w * 0.12, y, step * 0.8, palette::gold);
            words(cr, lines[i].text, w * 0.56, y, w * 0.76, step * 0.42, palette::white);
        }
    }

    void glowLight(cairo_t* cr, double w, double h, const Look& l)
    {
        glow(cr, w / 2, h / 2, small(w, h) / 2, l.colour);
    }

    // Rays turning around a bright middle; the frame turns them.
    void rays(cairo_t* cr, double w, double h, const Look& l)
    {
        const double r = small(w, h) / 2;
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, l.state * 0.2);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, r, a - 0.1, a + 0.1);
            cairo_close_path(cr);
        }
        cairo_pattern_t* fade = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
        cairo_pattern_add_color_stop_rgba(fade, 0, l.colour.r, l.colour.g, l.colour.b, 0.9);
        cairo_pattern_add_color_stop_rgba(fade, 1, l.colour.r, l.colour.g, l.colour.b, 0);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
        cairo_restore(cr);
        glow(cr, w / 2, h / 2, r * 0.5, { 1, 1, 0.9, 0.9 });
    }

    // An animation frame of a ring that widens and fades: taps, selections, shields.
    void ring(cairo_t* cr, double w, double h, const Look& l, int frames)
    {
        const double t = std::clamp((l.state - 1) / std::max(1.0, frames - 1.0), 0.0, 1.0);
        const double r = small(w, h) / 2 * (0.45 + 0.5 * t);
        Colour c = l.colour;
        c.a = 1 - 0.6 * t;
        glow(cr, w / 2, h / 2, r, { c.r, c.g, c.b, c.a * 0.4 });
        cairo_arc(cr, w / 2, h / 2, r * 0.9, 0, 2 * M_PI);
        setColour(cr, shade(c, 0.5));
        cairo_set_line_width(cr, small(w, h) * 0.07);
        cairo_stroke_preserve(cr);
        setColour(cr, c);
        cairo_set_line_width(cr, small(w, h) * 0.04);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2 + t * M_PI / 2;
            star(cr, w / 2 + r * 0.9 * std::cos(a), h / 2 + r * 0.9 * std::sin(a), small(w, h) * 0.08, 4, 0.35,
                { 1, 1, 0.9, c.a });
        }
    }

    void ring5(cairo_t* cr, double w, double h, const Look& l) { ring(cr, w, h, l, 6); }
    void ring8(cairo_t* cr, double w, double h, const Look& l) { ring(cr, w, h, l, 8); }

    // The gold shield's pulse: a bubble of light with a golden rim.
    void shield(cairo_t* cr, double w, double h, const Look& l)
    {
        const double pulse = 0.9 + 0.08 * std::sin(l.state * M_PI / 2);
        const double r = small(w, h) / 2 * pulse;
        glow(cr, w / 2, h / 2, r, { 1, 0.9, 0.4, 0.45 });
        cairo_arc(cr, w / 2, h / 2, r * 0.92, 0, 2 * M_PI);
        setColour(cr, shade(palette::gold, 0.6));
        cairo_set_line_width(cr, r * 0.08);
        cairo_stroke_preserve(cr);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, r * 0.04);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2 - r * 0.35, h / 2 - r * 0.4, r * 0.2, 0, 2 * M_PI);
        setColour(cr, { 1, 1, 1, 0.5 });
        cairo_fill(cr);
        star(cr, w / 2 + r * 0.6 * std::cos(l.state), h / 2 + r * 0.6 * std::sin(l.state), r * 0.1, 4, 0.3,
            palette::white);
    }

    // Sparkles scattered around a glow; the frame moves them on.
    void sparkles(cairo_t* cr, double w, double h, const Look& l)
    {
        glow(cr, w / 2, h / 2, small(w, h) * 0.35, { l.colour.r, l.colour.g, l.colour.b, 0.6 });
        Scatter scatter(static_cast<unsigned>(l.stem.size()));
        for (int i = 0; i < 6; ++i) {
            const double a = scatter.next(0, 2 * M_PI) + l.state * 0.5;
            const double d = small(w, h) * (0.12 + 0.06 * ((i + l.state) % 5));
            star(cr, w / 2 + d * std::cos(a), h / 2 + d * std::sin(a), small(w, h) * scatter.next(0.06, 0.12), 4, 0.35,
                i % 2 ? palette::white : shade(l.colour, 1.4));
        }
    }

    // A gem turning: narrower on the frames it shows its side.
    void gemTurn(cairo_t* cr, double w, double h, const Look& l)
    {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, 0.4 + 0.6 * std::fabs(std::cos(l.state * M_PI / 5)), 1);
        gem(cr, 0, 0, small(w, h) * 0.42, l.colour);
        cairo_restore(cr);
    }

    void coinTurn(cairo_t* cr, double w, double h, const Look& l)
    {
        coin(cr, w / 2, h / 2, small(w, h) * 0.44, l.colour, std::fabs(std::cos(l.state * M_PI / 4)));
    }

    // Prize chests: the name tells the metal, "_02" and "chestopenN" open them.
    void chestPicture(cairo_t* cr, double w, double h, const Look& l)
    {
        const Colour trim = startsWith(l.stem, "jiangli_tong") ? palette::copper
            : startsWith(l.stem, "jiangli_yin")               ? palette::silver
                                                              : palette::gold;
        double open = 0;
        if (startsWith(l.stem, "chestopen")) {
            open = (l.state - 1) / 7.0;
        } else if (endsWith(l.stem, "_02")) {
            open = 1;
        }
        if (endsWith(l.stem, "_01")) {
            glow(cr, w / 2, h / 2, small(w, h) / 2, { 1, 1, 0.7, 0.5 });
        }
        chest(cr, w * 0.05, h * 0.12, w * 0.9, h * 0.82, trim, open);
        if (open >= 1) {
            coin(cr, w * 0.4, h * 0.42, small(w, h) * 0.12, palette::gold);
            gem(cr, w * 0.6, h * 0.4, small(w, h) * 0.1, rgb(90, 200, 255));
        }
    }

    // A horizontal or upright bar: a track, or the fill poured into it.
    void bar(cairo_t* cr, double w, double h, const Look& l)
    {
        const double r = small(w, h) / 2;
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
        if (l.icon == Icon::Minus) {
            paint(cr, shade(palette::deep, 0.8), 0, h, std::max(0.6, r * 0.25));
            return;
        }
        cairo_path_t* path = cairo_copy_path(cr);
        paint(cr, l.colour, 0, h, std::max(0.6, r * 0.2));
        cairo_append_path(cr, path);
        gloss(cr, 0, h, 0.5);
        cairo_new_path(cr);
        cairo_path_destroy(path);
        // Bubbles in the fill.
        const bool upright = h > w;
        for (int i = 0; i < 6; ++i) {
            const double t = (i + 0.5) / 6;
            bubble(cr, upright ? w * (0.35 + 0.3 * (i % 2)) : w * t, upright ? h * t : h * (0.35 + 0.3 * (i % 2)),
                r * 0.25);
        }
    }

    // The experience fill's shimmer, drawn added onto the level socket: its
    // frame is larger than the socket, whose dark inside is a disc of a fifth
    // of the frame. Inside that disc a faint fill of the colour with a soft
    // light crossing it frame by frame; outside it nothing, as anything added
    // there would whiten the panel and the level digit.
    void shimmer(cairo_t* cr, double w, double h, const Look& l)
    {
        const double r = small(w, h) * 0.2;
        cairo_save(cr);
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        cairo_clip(cr);
        setColour(cr, shade(l.colour, 0.35));
        cairo_paint(cr);
        const double x = w / 2 - r + 2 * r * (l.state - 1) / 4;
        glow(cr, x, h / 2, r * 0.9, { 0.5, 0.7, 0.8, 0.6 });
        cairo_restore(cr);
    }

    void number(cairo_t* cr, double w, double h, const Look& l)
    {
        words(cr, l.text, w / 2, h / 2, w * 0.95, h * 0.85, l.colour);
    }

    // A stage's panel on the stage map: a board that the frame, the title and
    // the buttons go on; its "_bg" picture, in the frame, is the stage's sea
    // with the number below.
    void stagePanel(cairo_t* cr, double w, double h, const Look& l)
    {
        const int stage = std::clamp(l.number, 1, 3);
        if (!endsWith(l.stem, "_bg")) {
            panel(cr, 0, 0, w, h, rgb(60, 110, 170));
            return;
        }
        panel(cr, 0, 0, w, h, palette::deep);
        const double inset = small(w, h) * 0.08;
        cairo_save(cr);
        roundedRect(cr, inset, inset, w - 2 * inset, h * 0.72, inset);
        cairo_clip(cr);
        const Picture sea = seaPicture("", stage, endsWith(l.stem, "_bg"));
        const double scale = std::max((w - 2 * inset) / 480, h * 0.72 / 320);
        // A wide window onto the sea shows its floor, where the stages differ.
        cairo_translate(cr, inset, inset + h * 0.72 - 320 * scale);
        cairo_scale(cr, scale, scale);
        sea.draw(cr, 480, 320);
        cairo_restore(cr);
        words(cr, std::to_string(stage), w / 2, h * 0.87, w * 0.4, h * 0.16, palette::gold);
    }

    // The glow round the laser's foot while it is up (and the stored lasers'
    // glow): a soft oval of light whose tint drifts through the spectrum
    // frame by frame, with sparkles, fading out well before its edges so it
    // never reads as a stripe across the screen.
    void rainbow(cairo_t* cr, double w, double h, const Look& l)
    {
        static const Colour tints[] = { rgb(120, 230, 255), rgb(150, 170, 255), rgb(220, 140, 255),
            rgb(255, 150, 200), rgb(255, 220, 130) };
        const Colour tint = tints[std::abs(l.state) % 5];
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_pattern_t* aura = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(aura, 0, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(aura, 0.3, tint.r, tint.g, tint.b, 0.55);
        cairo_pattern_add_color_stop_rgba(aura, 1, tint.r, tint.g, tint.b, 0);
        cairo_set_source(cr, aura);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(aura);
        cairo_restore(cr);
        Scatter scatter(static_cast<unsigned>(l.state) + 31);
        for (int i = 0; i < 4; ++i) {
            const double x = w * scatter.next(0.25, 0.75), y = h * scatter.next(0.3, 0.7);
            star(cr, x, y, h * scatter.next(0.08, 0.14), 4, 0.3, palette::white);
        }
    }

    // The storm cannon's charge: an electric ball that grows frame by frame.
    void stormCharge(cairo_t* cr, double w, double h, const Look& l)
    {
        const double grow = startsWith(l.stem, "xl") ? 0.6 + 0.05 * (l.state % 3) : 0.4 + 0.12 * l.state;
        const double r = small(w, h) / 2 * std::min(1.0, grow);
        glow(cr, w / 2, h / 2, r, { 0.6, 0.85, 1, 0.9 });
        for (int i = 0; i < 5; ++i) {
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, i * 2 * M_PI / 5 + l.state);
            lightning(cr, 0, -r * 0.55, r * 0.6, rgb(220, 240, 255));
            cairo_restore(cr);
        }
    }

    void stormCannon(cairo_t* cr, double w, double h, const Look&)
    {
        drawCannon(cr, 6, w, h, false, true);
        lightning(cr, w / 2, h * 0.3, w * 0.5, rgb(255, 240, 120));
    }

    void finger(cairo_t* cr, double w, double h, const Look& l)
    {
        // A pointing hand, the tip at the top; the second frame presses.
        const double press = l.state == 2 ? h * 0.08 : 0;
        cairo_save(cr);
        cairo_translate(cr, 0, press);
        roundedRect(cr, w * 0.38, h * 0.02, w * 0.22, h * 0.55, w * 0.11);
        roundedRect(cr, w * 0.2, h * 0.4, w * 0.62, h * 0.5, w * 0.18);
        paint(cr, rgb(255, 220, 185), 0, h * 0.9, std::max(0.6, w * 0.04));
        cairo_restore(cr);
    }

    void gearWheel(cairo_t* cr, double w, double h, const Look&)
    {
        icon(cr, Icon::Gear, w / 2, h / 2, small(w, h), rgb(190, 150, 80));
    }

    void chain(cairo_t* cr, double w, double h, const Look&)
    {
        const int links = std::max(2, static_cast<int>(w / (h * 1.6)));
        for (int i = 0; i < links; ++i) {
            const double x = (i + 0.5) * w / links;
            cairo_save(cr);
            cairo_translate(cr, x, h / 2);
            cairo_scale(cr, w / links * 0.55, h * 0.4);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            setColour(cr, shade(palette::silver, 0.4));
            cairo_set_line_width(cr, h * 0.4);
            cairo_stroke_preserve(cr);
            setColour(cr, palette::silver);
            cairo_set_line_width(cr, h * 0.2);
            cairo_stroke(cr);
        }
    }

    // The bottom bar: a plank with the cannon's seat in the middle.
    void scoreBar(cairo_t* cr, double w, double h, const Look&)
    {
        cairo_rectangle(cr, 0, h * 0.25, w, h * 0.75);
        paint(cr, rgb(60, 90, 140), h * 0.25, h, 1.2);
        cairo_arc(cr, w / 2, h * 0.95, h * 0.85, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        paint(cr, rgb(150, 160, 180), h * 0.1, h, 1.2);
        cairo_arc(cr, w / 2, h * 0.95, h * 0.6, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        paint(cr, rgb(90, 100, 125), h * 0.35, h, 1);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, 0, h * 0.27);
        cairo_line_to(cr, w / 2 - h * 0.86, h * 0.27);
        cairo_move_to(cr, w / 2 + h * 0.86, h * 0.27);
        cairo_line_to(cr, w, h * 0.27);
        cairo_stroke(cr);
    }

    // The coin counter's purse: a coin, then six sunk cells 25 points wide
    // from 24 points in, one for each digit the counter rolls.
    void purse(cairo_t* cr, double w, double h, const Look&)
    {
        roundedRect(cr, 1, 1, w - 2, h - 2, h * 0.3);
        setColour(cr, { 0.03, 0.10, 0.25, 0.6 });
        cairo_fill_preserve(cr);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        coin(cr, 13, h / 2, h * 0.34, palette::gold);
        for (int i = 0; i < 6; ++i) {
            roundedRect(cr, 24 + 25 * i + 1.5, 3.5, 22, h - 7, 4);
            setColour(cr, { 0, 0, 0, 0.4 });
            cairo_fill(cr);
        }
    }

    // The player's badge: a level disc and an experience track beside it.
    // A gauge's dial (scale ticks on a half disc) and its needle.
    void dial(cairo_t* cr, double w, double h, const Look&)
    {
        const double r = small(w, h) * 0.46;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        paint(cr, rgb(60, 70, 100), h / 2 - r, h / 2 + r, r * 0.08);
        for (int i = 0; i <= 10; ++i) {
            const double a = M_PI * (1 + i / 10.0);
            cairo_move_to(cr, w / 2 + r * 0.7 * std::cos(a), h / 2 + r * 0.7 * std::sin(a));
            cairo_line_to(cr, w / 2 + r * 0.85 * std::cos(a), h / 2 + r * 0.85 * std::sin(a));
            setColour(cr, mix(palette::leaf, palette::coral, i / 10.0));
            cairo_set_line_width(cr, r * 0.06);
            cairo_stroke(cr);
        }
        lightning(cr, w / 2, h / 2 + r * 0.35, r * 0.5, palette::gold);
    }

    void needle(cairo_t* cr, double w, double h, const Look&)
    {
        cairo_move_to(cr, w / 2, 0);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        paint(cr, palette::coral, 0, h, std::max(0.4, w * 0.1));
    }

    void book(cairo_t* cr, double w, double h, const Look& l)
    {
        // The flying book flaps its pages from frame to frame.
        const double flap = 0.55 + 0.35 * std::cos(l.state * M_PI / 3);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, 1, flap);
        icon(cr, Icon::Book, 0, 0, small(w, h), rgb(120, 200, 255));
        cairo_restore(cr);
        star(cr, w * 0.8, h * 0.2, small(w, h) * 0.1, 4, 0.35, palette::gold);
    }

    // A tile of a panel built from repeated pieces: the edge, the corner, the middle.
    void tile(cairo_t* cr, double w, double h, const Look& l)
    {
        const Colour face = mix(palette::deep, palette::sea, 0.4);
        if (startsWith(l.stem, "tips2_bg")) {
            // A plate's row laid side by side: its left end (1), then its
            // middle (2) as often as needed, then the panels' centre tile;
            // all of one face, so the row reads as one plate.
            if (l.state == 1) {
                cairo_move_to(cr, w, 0);
                cairo_line_to(cr, w, h);
                cairo_arc(cr, h / 2, h / 2, h / 2, M_PI / 2, 1.5 * M_PI);
                cairo_close_path(cr);
            } else {
                cairo_rectangle(cr, 0, 0, w, h);
            }
            setColour(cr, face);
            cairo_fill(cr);
            return;
        }
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, face);
        cairo_fill(cr);
        const double rim = small(w, h) * 0.3;
        setColour(cr, palette::gold);
        if (l.state == 1) {
            cairo_rectangle(cr, 0, 0, w, rim);
            cairo_fill(cr);
        } else if (l.state == 2) {
            cairo_rectangle(cr, 0, 0, w, h);
            setColour(cr, { 0, 0, 0, 0 });
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_move_to(cr, w, h);
            cairo_arc(cr, w, h, small(w, h), M_PI, 1.5 * M_PI);
            cairo_close_path(cr);
            setColour(cr, face);
            cairo_fill(cr);
            cairo_arc(cr, w, h, small(w, h) - rim / 2, M_PI, 1.5 * M_PI);
            setColour(cr, palette::gold);
            cairo_set_line_width(cr, rim);
            cairo_stroke(cr);
        }
    }

    void line(cairo_t* cr, double w, double h, const Look& l)
    {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* fade = w > h ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(fade, 0, l.colour.r, l.colour.g, l.colour.b, 0.2);
        cairo_pattern_add_color_stop_rgba(fade, 0.5, l.colour.r, l.colour.g, l.colour.b, 1);
        cairo_pattern_add_color_stop_rgba(fade, 1, l.colour.r, l.colour.g, l.colour.b, 0.2);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
    }

    void starMark(cairo_t* cr, double w, double h, const Look& l)
    {
        if (endsWith(l.stem, "half") || endsWith(l.stem, "half_ipad")) {
            star(cr, w / 2, h / 2, small(w, h) * 0.48, 5, 0.45, rgb(120, 120, 130));
            cairo_save(cr);
            cairo_rectangle(cr, 0, 0, w / 2, h);
            cairo_clip(cr);
            star(cr, w / 2, h / 2, small(w, h) * 0.48, 5, 0.45, palette::gold);
            cairo_restore(cr);
            return;
        }
        star(cr, w / 2, h / 2, small(w, h) * 0.48, 5, 0.45, palette::gold);
    }

    // The music player: a pocket player with its wheel, and the disc art.
    void player(cairo_t* cr, double w, double h, const Look&)
    {
        roundedRect(cr, w * 0.1, h * 0.05, w * 0.8, h * 0.9, w * 0.15);
        paint(cr, palette::silver, 0, h, std::max(0.8, w * 0.03));
        roundedRect(cr, w * 0.2, h * 0.12, w * 0.6, h * 0.38, w * 0.05);
        paint(cr, palette::sea, h * 0.12, h * 0.5, 0.8);
        fishIcon(cr, w / 2, h * 0.31, w * 0.4, palette::gold);
        cairo_arc(cr, w / 2, h * 0.72, w * 0.24, 0, 2 * M_PI);
        paint(cr, rgb(230, 235, 240), h * 0.5, h * 0.95, 0.8);
        cairo_arc(cr, w / 2, h * 0.72, w * 0.08, 0, 2 * M_PI);
        paint(cr, palette::silver, h * 0.6, h * 0.8, 0.8);
    }

    void shadowOval(cairo_t* cr, double w, double h, const Look&)
    {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_pattern_t* fade = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0.1, 0.5);
        cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0.1, 0);
        cairo_set_source(cr, fade);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
        cairo_restore(cr);
    }

    // The title: the game's name in big lettering over a wave, fish at its ends.
    void logo(cairo_t* cr, double w, double h, const Look& l)
    {
        cairo_move_to(cr, w * 0.05, h * 0.75);
        for (int i = 0; i <= 12; ++i) {
            cairo_line_to(cr, w * (0.05 + 0.9 * i / 12), h * (0.75 + 0.06 * std::sin(i * 1.3)));
        }
        cairo_line_to(cr, w * 0.95, h * 0.95);
        cairo_line_to(cr, w * 0.05, h * 0.95);
        cairo_close_path(cr);
        paint(cr, palette::sea, h * 0.7, h * 0.95, std::max(0.8, h * 0.03));
        words(cr, l.text, w / 2, h * 0.45, w * 0.78, h * 0.7, palette::gold);
        fishIcon(cr, w * 0.08, h * 0.4, h * 0.35, palette::coral);
        cairo_save(cr);
        cairo_translate(cr, w * 0.92, h * 0.4);
        cairo_scale(cr, -1, 1);
        fishIcon(cr, 0, 0, h * 0.35, palette::leaf);
        cairo_restore(cr);
    }

    // Coin packs in the shop: more coins stacked on a bigger cell for a higher index.
    void coinPack(cairo_t* cr, double w, double h, const Look& l)
    {
        button(cr, 0, 0, w, h, rgb(70, 130, 200), l.pressed);
        const int coins = std::clamp(l.number, 1, 8) + 1;
        for (int i = 0; i < coins; ++i) {
            const double x = w * (0.3 + 0.4 * ((i * 37) % 10) / 10.0), y = h * (0.65 - 0.04 * i);
            coin(cr, x, y, small(w, h) * 0.15, palette::gold);
        }
    }

    void shellPack(cairo_t* cr, double w, double h, const Look& l)
    {
        button(cr, 0, 0, w, h, rgb(90, 80, 170), l.pressed);
        drawShot(cr, l.number == 2 ? palette::violet : rgb(255, 110, 60), w * 0.3, h * 0.7, false);
        cairo_save(cr);
        cairo_translate(cr, w * 0.35, h * 0.15);
        drawShot(cr, l.number == 2 ? palette::violet : rgb(255, 110, 60), w * 0.3, h * 0.7, true);
        cairo_restore(cr);
    }

    // The special shells' buttons: a shell of the kind's colour on a round button.
    void shellButton(cairo_t* cr, double w, double h, const Look& l)
    {
        static const Colour kinds[] = { rgb(255, 110, 60), palette::violet, rgb(80, 210, 120), palette::gold,
            rgb(90, 200, 255), rgb(240, 90, 160) };
        const double s = small(w, h);
        button(cr, (w - s) / 2, (h - s) / 2, s, s, rgb(60, 90, 150), l.pressed);
        icon(cr, Icon::Shell, w / 2, h / 2, s * 0.7, kinds[(std::max(1, l.number) - 1) % 6]);
    }

    void forbidden(cairo_t* cr, double w, double h, const Look&)
    {
        const double r = small(w, h) * 0.4;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        cairo_move_to(cr, w / 2 - r * 0.7, h / 2 - r * 0.7);
        cairo_line_to(cr, w / 2 + r * 0.7, h / 2 + r * 0.7);
        setColour(cr, shade(palette::coral, 0.4));
        cairo_set_line_width(cr, r * 0.35);
        cairo_stroke_preserve(cr);
        setColour(cr, rgb(240, 60, 60));
        cairo_set_line_width(cr, r * 0.2);
        cairo_stroke(cr);
    }

    void frameSquare(cairo_t* cr, double w, double h, const Look& l)
    {
        const double line = small(w, h) * 0.08;
        roundedRect(cr, line, line, w - 2 * line, h - 2 * line, small(w, h) * 0.15);
        setColour(cr, shade(l.colour, 0.5));
        cairo_set_line_width(cr, line * 1.6);
        cairo_stroke_preserve(cr);
        setColour(cr, l.colour);
        cairo_set_line_width(cr, line * 0.8);
        cairo_stroke(cr);
    }

    // The arrows of the laser's aim, brighter frame by frame.
    void arrowFrame(cairo_t* cr, double w, double h, const Look& l)
    {
        glow(cr, w / 2, h / 2, small(w, h) * 0.5, { 0.5, 0.9, 1, 0.15 * std::max(1, l.state) });
        icon(cr, Icon::Up, w / 2, h / 2, small(w, h) * 0.9, l.colour);
    }

    // A white flash filling the picture, brightest in the middle.
    void flash(cairo_t* cr, double w, double h, const Look&)
    {
        cairo_pattern_t* light = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::max(w, h) * 0.7);
        cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(light, 1, 0.85, 0.95, 1, 0.8);
        cairo_set_source(cr, light);
        cairo_paint(cr);
        cairo_pattern_destroy(light);
    }

    // A see-through hit area: the code shows it at no opacity.
    void clear(cairo_t* cr, double w, double h, const Look&)
    {
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, { 1, 1, 1, 0.5 });
        cairo_fill(cr);
    }

    // What a layout shows where its picture cannot be made: a warning stripe.
    void missing(cairo_t* cr, double w, double h, const Look&)
    {
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, rgb(255, 0, 200));
        cairo_fill(cr);
        setColour(cr, palette::ink);
        for (double x = -h; x < w; x += small(w, h) / 2) {
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + h, 0);
        }
        cairo_set_line_width(cr, small(w, h) / 6);
        cairo_stroke(cr);
    }

    // A number for a countdown or a sign next to digits.
    void bigSign(cairo_t* cr, double w, double h, const Look& l)
    {
        glow(cr, w / 2, h / 2, small(w, h) / 2, { 1, 1, 0.7, 0.4 });
        words(cr, l.text, w / 2, h / 2, w * 0.9, h * 0.8, l.colour);
    }

    // The menu's backdrop with the game's title: the launch picture.
    void splash(cairo_t* cr, double w, double h, const Look& l)
    {
        drawOpenWater(cr, w, h);
        cairo_save(cr);
        cairo_translate(cr, w / 2 - 150 * h / 320, h * 0.3);
        cairo_scale(cr, h / 320, h / 320);
        logo(cr, 300, 90, l);
        cairo_restore(cr);
    }

    // The two-player game on the promotion panel: its name over two
    // cannons that face each other across a "VS" badge, as the two players
    // face each other across one screen.
    void versusPromo(cairo_t* cr, double w, double h, const Look& l)
    {
        board(cr, w, h, Look { l.stem, {}, rgb(200, 80, 80), l.icon });
        words(cr, l.text, w / 2, h * 0.24, w * 0.8, h * 0.3, palette::gold);
        const double cw = h * 0.36, ch = h * 0.5;
        const struct {
            int level;
            double x, turn;
        } cannons[] = { { 3, w * 0.22, 0.5 }, { 5, w * 0.78, -0.5 } };
        for (const auto& c : cannons) {
            cairo_save(cr);
            cairo_translate(cr, c.x, h * 0.9);
            cairo_rotate(cr, c.turn);
            cairo_translate(cr, -cw / 2, -ch * 0.86);
            drawCannon(cr, c.level, cw, ch, false, false);
            cairo_restore(cr);
        }
        star(cr, w / 2, h * 0.64, h * 0.24, 12, 0.78, palette::gold);
        words(cr, "VS", w / 2, h * 0.64, h * 0.34, h * 0.2, palette::white);
    }

    // A tip to read at a glance: a ribbon plaque with a gem at each end of
    // its words.
    void gemBanner(cairo_t* cr, double w, double h, const Look& l)
    {
        banner(cr, w, h, Look { l.stem, {}, l.colour, l.icon });
        const double tail = h * 0.45, r = h * 0.22, y = h * 0.44;
        for (double x : { tail * 0.7 + h * 0.36, w - tail * 0.7 - h * 0.36 }) {
            gem(cr, x, y, r, rgb(120, 220, 255));
        }
        words(cr, l.text, w / 2, y, w - tail * 1.4 - h * 1.5, h * 0.52, palette::white);
    }

    // ---- The names ----------------------------------------------------

    const Colour kBlue = rgb(60, 140, 220), kGreen = rgb(80, 180, 90), kRed = rgb(220, 80, 70),
                 kOrange = rgb(240, 150, 50), kPurple = rgb(150, 90, 210), kTeal = rgb(40, 170, 170),
                 kWood = rgb(120, 85, 55), kNavy = rgb(40, 70, 130);

    // Longer prefixes before the shorter ones they start with.
    const Rule kRules[] = {
        // HUD and controls.
        { "ui_button_01", iconButton, "", kBlue, Icon::Pause },
        { "ui_button_02", iconButton, "", kBlue, Icon::Pause },
        { "ui_2p_001", cannonPlate },
        // The close button at a panel's corner (normal, pressed).
        { "ui_button_17", iconButton, "", kRed, Icon::Close },
        { "ui_button_18", iconButton, "", kRed, Icon::Close },
        { "ui_button_music", iconButton, "", kPurple, Icon::Music },
        { "ui_button_63", levelButton, "", kTeal },
        { "ui_button_64", levelButton, "", kTeal },
        { "ui_button_65", iconAlone, "", palette::gold, Icon::Minus },
        { "ui_button_66", iconAlone, "", palette::gold, Icon::Plus },
        // The dialogs' buttons: their words come on them as a frame of their own.
        { "ui_button_box03", blankButton, "", kOrange },
        // The stage map's enter button: its words come on it as a frame of their own.
        { "ui_button_box04", blankButton, "", kGreen },
        { "ui_scorebar_bg", scoreBar },
        { "ui_scorebar_purse", purse },
        { "ui_scorebar_coin", iconButton, "", kOrange, Icon::Cart },
        { "ui_scorebar_weapon", iconButton, "", kPurple, Icon::Shell },
        { "ui_scorebar_more", iconWordButton, "More", kTeal, Icon::Plus },
        { "ui_yalun", gearWheel },
        { "ui_tielian", chain },
        { "ui_userinfo_ach", iconButton, "", kOrange, Icon::Trophy },
        { "btn_music_sound", iconButton, "", palette::gold, Icon::Sound },
        { "button_prop_001", iconButton, "", kTeal, Icon::Laser },
        { "button_prop_wenhao", iconButton, "", kBlue, Icon::Help },
        { "button_prop_zidan_01", iconButton, "", kBlue, Icon::Gem },
        { "button_prop_zidan", shellButton },
        { "button_prop_Laser", iconButton, "", kTeal, Icon::Laser },
        { "button_jinzhi", forbidden },
        { "button_jiguang", iconWordButton, "Laser", kTeal, Icon::Laser },
        { "button_normal", iconWordButton, "Normal", kBlue, Icon::Shell },
        { "button_other_001", iconButton, "", kTeal, Icon::Camera },
        { "button_other_002", iconButton, "", kTeal, Icon::Camera },
        { "button_other_022", bigSign, "¥", palette::gold },
        { "button_other_023", bigSign, "$", palette::gold },
        { "button_other_024", bigSign, "¥", palette::silver },
        { "button_other_032", iconAlone, "", palette::gold, Icon::Right },
        { "button_other_033", iconAlone, "", palette::gold, Icon::Right },
        { "ui_selectWeapon_square", frameSquare, "", palette::gold },
        { "Selected_Effects", ring8, "", palette::gold },
        { "fonts_laser_num_01", lettering, "∞", rgb(120, 220, 255) },
        { "energy_sp", needle },
        { "ui_2p_004", dial },
        { "ui_2p_014", line, "", palette::gold },
        { "ui_bg_2p", wordButton, "Score", kNavy },
        { "ui_2p_006_go", bigSign, "GO!", palette::gold },
        { "ui_2p_006", bigSign, "", palette::white },
        { "ui_2p_002", banner, "You win!", kOrange },
        { "ui_2p_003", banner, "Try again", kBlue },
        { "ui_box_go_bg", iconWordButton, "GO", kGreen, Icon::Play },
        { "EXP", lettering, "EXP", rgb(120, 220, 255) },
        { "texiao_exp", shimmer, "", rgb(90, 210, 255) },
        { "baoshiyu_shuzi_03", number, ":", rgb(150, 255, 200) },
        { "prizesign", number, "x", palette::gold },
        { "+5", lettering, "+5", palette::gold },
        { "ui_prop_jiantou01", arrowFrame, "", rgb(120, 230, 255) },
        { "ui_prop_jiantou", iconAlone, "", palette::gold, Icon::Up },
        { "ui_prop_002", iconAlone, "", kOrange, Icon::Gift },
        { "ui_laserwarning_bg", banner, " ", kRed },
        { "ui_laserwarning", lettering, "Laser!", rgb(255, 120, 90) },
        { "ui_lightning", iconAlone, "", palette::gold, Icon::Lightning },
        // Words the player reads, in each language.
        { "fonts_other_40", banner, "Double coins!", kOrange },
        { "fonts_other_010", banner, "Unlock stage", kPurple },
        // The level mark before a level's digits (the level-up panel, the
        // unlock dialog's level line).
        { "ui_main_LV_1", lettering, "Lv", palette::gold },
        { "ui_main_LV", banner, "Level up!", kGreen },
        { "ui_high_wenzi", lettering, "Big catch!", palette::gold },
        { "ui_high_bg", rays, "", palette::gold },
        // Captions laid on the dialogs' buttons.
        { "font_jiesuo_look", lettering, "Look", palette::white },
        // 01 and 02 open the tutorial or skip it; 03 confirms whatever its
        // dialog asks (or closes a notice), 04 declines it.
        { "font_teach_01", lettering, "Start", palette::white },
        { "font_teach_02", lettering, "Skip tutorial", palette::white },
        { "font_teach_03", lettering, "OK", palette::white },
        { "font_teach_04", lettering, "Cancel", palette::white },
        { "quanpingtishi", banner, "Full power!", kTeal },
        { "baoshiyu_tishi", banner, "Gem fish!", kTeal },
        { "jinzunyu_tishi", banner, "Golden trout!", kOrange },
        { "baoshi_tishi", gemBanner, "Gems open stages!", kBlue },
        { "tryagain", banner, "Try again", kBlue },
        { "freeweapon", banner, "Free cannon", kOrange },
        // The tutorial's skip button reads "Skip" "chapter" side by side
        // (3, then 1); at the closing board "chapter" gives way to a cross
        // (2), as skipping then ends the tutorial.
        { "ui_skip_1", wordButton, "chapter", kBlue },
        { "ui_skip_2", iconButton, "", kBlue, Icon::Close },
        { "ui_skip", wordButton, "Skip", kBlue },
        { "ui_shop_pooling", lettering, "Jackpot", palette::gold },
        { "ui_text_30", rankTitle, "Novice", palette::silver },
        { "ui_text_31", rankTitle, "Deckhand", palette::silver },
        { "ui_text_32", rankTitle, "Angler", rgb(160, 230, 140) },
        { "ui_text_33", rankTitle, "Fisher", rgb(160, 230, 140) },
        { "ui_text_34", rankTitle, "Skipper", rgb(120, 200, 255) },
        { "ui_text_35", rankTitle, "Bosun", rgb(120, 200, 255) },
        { "ui_text_36", rankTitle, "First mate", rgb(200, 150, 255) },
        { "ui_text_37", rankTitle, "Captain", rgb(200, 150, 255) },
        { "ui_text_38", rankTitle, "Commodore", palette::gold },
        { "ui_text_39", rankTitle, "Admiral", palette::gold },
        { "ui_text_40", rankTitle, "Sea legend", rgb(255, 140, 90) },
        { "ui_text_41", lettering, "Velorin", palette::gold },
        { "ui_text_42", lettering, "Made by the Velorin team", palette::white },
        { "ui_text_43", lettering, "Thanks for playing!", rgb(120, 220, 255) },
        { "tutorial_ui_text_30", banner, "Touch to aim and fire", kBlue },
        { "tutorial_ui_text_31", banner, "Nets catch the fish", kBlue },
        { "tutorial_ui_text_32", banner, "Big fish pay more", kBlue },
        { "tutorial_ui_text_33", banner, "Change your cannon", kBlue },
        { "tutorial_ui_text_34", banner, "Fill the gauge for a laser", kBlue },
        { "tutorial_ui_text_35", banner, "Special shells help", kBlue },
        { "tutorial_ui_text_36", banner, "Chests hold prizes", kBlue },
        { "UI_select_topdes_1", lettering, "Coral Reef", rgb(255, 170, 120) },
        { "UI_select_topdes_2", lettering, "Kelp Forest", rgb(170, 220, 120) },
        { "UI_select_topdes_3", lettering, "Wreck Lagoon", rgb(120, 230, 200) },
        { "UI_select_title_2", specialityWords, "Double coins", palette::gold },
        { "UI_select_button_1", lettering, "Play", palette::white },
        { "UI_select_button_3", wordButton, "Unlock", kOrange },
        { "ui_teach_003_1", closingWords, "Well done!", palette::gold },
        { "ui_teach_003_2", closingWords, "Now catch them all", palette::white },
        { "loading_text", lettering, "Loading...", palette::white },
        // Menus, panels and dialogs.
        { "main_ui_title", logo, "VELORIN" },
        { "logo_title", logo, "VELORIN" },
        { "Default-Landscape", splash, "VELORIN" },
        { "ui_menu_lottery", lowIconButton, "", kOrange, Icon::Gift },
        { "vs_xuanchuan", versusPromo, "2 players" },
        { "UI_selectStage_close", iconButton, "", kRed, Icon::Close },
        { "UI_selectStage_fish", iconAlone, "", kOrange, Icon::Fish },
        { "UI_selectStage_2_1", banner, " ", kOrange },
        { "UI_selectStage_bg_0", frameSquare, "", palette::gold },
        { "UI_selectStage", stagePanel },
        { "map_btn", iconButton, "", kWood, Icon::Map },
        { "tips2_bg", tile },
        { "tips_bg", tile },
        // The unlock dialog's lines: icon, price and lock stand on them.
        { "bg_jiesuo", board, "", kNavy },
        { "baoshi_jiesuo", iconAlone, "", rgb(90, 200, 255), Icon::Gem },
        { "jinbi_jiesuo", iconAlone, "", palette::gold, Icon::Coin },
        { "fufei_jiesuo", iconWordButton, "Unlock", kOrange, Icon::Unlock },
        { "suo_jiesuo", iconAlone, "", palette::gold, Icon::Lock },
        { "tiesuo", iconAlone, "", palette::silver, Icon::Lock },
        { "ui_unlock_lock", iconAlone, "", palette::gold, Icon::Lock },
        { "ui_unlock_bg", board, "", kNavy },
        // About's band along the top edge, under which the credits scroll
        // away.
        { "ui_box_08", board, "", kNavy },
        // The tutorial's instruction bar, behind a line of text.
        { "ui_teach_001", board, "", kNavy },
        // The dialog's corner ornament, not a second copy of its board.
        { "ui_teach_002_1", iconAlone, "", palette::gold, Icon::Fish },
        { "ui_teach_002", fishBoard, "", kNavy },
        { "ui_gonggao_bg", fishBoard, "", kWood },
        { "btn_gonggao", iconButton, "", kOrange, Icon::Notice },
        { "howtoplay0_bg", board, "", kNavy },
        { "howtoplay0", howToPlayBoard, "How to play", kNavy },
        { "howtoplay_title", lettering, "How to play", palette::white },
        { "ui_ach_010", iconAlone, "", palette::gold, Icon::Trophy },
        { "ui_touming_sp", clear },
        { "missing-texture", missing },
        { "mark", flash },
        { "tishiguang", glowLight, "", { 1, 1, 0.8, 0.8 } },
        { "qipaopaopao", glowLight, "", { 0.7, 0.95, 1, 0.6 } },
        { "weapon_qianghua", iconAlone, "", rgb(255, 110, 60), Icon::Shell },
        { "weapon_miwu", iconAlone, "", palette::violet, Icon::Shell },
        { "actor_bullet2_06", iconAlone, "", rgb(80, 210, 120), Icon::Shell },
        { "texiao_mianfeipao", glowLight, "", { 1, 0.85, 0.4, 0.9 } },
        // The pause, options, shop, game-over, start-menu and share screens.
        { "ui_pause_bg", board, "", kNavy },
        { "ui_pause_fight_bg", board, "", kNavy },
        { "ui_fightpause_bg", board, "", kNavy },
        { "ui_fightpause_fight_bg", board, "", kNavy },
        { "ui_pause_resumed", banner, "Resuming", kGreen },
        { "ui_fightpause_resumed", banner, "Resuming", kGreen },
        { "ui_pause_", wordButton, "", kBlue },
        { "ui_fightpause_", wordButton, "", kBlue },
        { "ui_gameover_bg", fishBoard, "", kNavy },
        { "ui_gameover_", wordButton, "", kGreen },
        { "ui_setting_bg", board, "", kNavy },
        { "ui_setting_title", lettering, "", palette::gold },
        { "ui_setting_sound", lettering, "", palette::white },
        { "ui_setting_music_on", wordButton, "", kGreen },
        { "ui_setting_music_off", wordButton, "", kRed },
        { "ui_setting_music", lettering, "", palette::white },
        { "ui_setting_track", bar, "", palette::deep, Icon::Minus },
        { "ui_setting_back", iconButton, "", kRed, Icon::Close },
        { "ui_setting_closing", iconButton, "", kRed, Icon::Close },
        { "ui_setting_effect_on", wordButton, "", kGreen },
        { "ui_setting_notice_on", wordButton, "", kGreen },
        { "ui_setting_notice_lit_on", wordButton, "", kGreen },
        { "ui_setting_notice_lit_off", wordButton, "", kRed },
        { "ui_setting_notice_off", wordButton, "", kRed },
        { "ui_setting_notice", lettering, "", palette::white },
        { "ui_setting_", wordButton, "", kRed },
        { "ui_shop_panel", board, "", kNavy },
        { "ui_shop_close", iconButton, "", kRed, Icon::Close },
        { "ui_shop_closing", iconButton, "", kRed, Icon::Close },
        { "ui_shop_tab_mark", line, "", palette::gold },
        { "ui_shop_jackpot_slot", board, "", palette::deep },
        { "ui_shop_tab", wordButton, " ", kBlue },
        { "ui_shop_arrow_left", iconAlone, "", palette::gold, Icon::Left },
        { "ui_shop_arrow_right", iconAlone, "", palette::gold, Icon::Right },
        { "ui_shop_zidan", shellPack },
        { "ui_pur_buton", coinPack },
        { "fonts_shop_cunchu", wordButton, "Store", kOrange },
        { "fonts_shop_", lettering, "", palette::gold },
        { "ui_start_play", iconWordButton, "", kGreen, Icon::Play },
        { "ui_start_stages", iconWordButton, "", kBlue, Icon::Map },
        { "ui_start_versus", iconWordButton, "", kRed, Icon::Person },
        { "ui_start_side_ach", iconButton, "", kOrange, Icon::Trophy },
        { "ui_start_ach", captionedIconButton, "", kOrange, Icon::Trophy },
        { "ui_start_side_rank", iconButton, "", kBlue, Icon::Podium },
        { "ui_start_rank", captionedIconButton, "", kBlue, Icon::Podium },
        { "ui_start_side_help", iconButton, "", kTeal, Icon::Help },
        { "ui_start_help", captionedIconButton, "", kTeal, Icon::Help },
        { "ui_start_side_setting", iconButton, "", kPurple, Icon::Gear },
        { "ui_start_setting", captionedIconButton, "", kPurple, Icon::Gear },
        { "ui_start_left", captionedIconButton, "", kNavy, Icon::Right },
        { "ui_start_right", captionedIconButton, "", kNavy, Icon::Left },
        { "ui_start_promo", iconButton, "", kOrange, Icon::Gift },
        { "ui_start_mail", iconButton, "", kTeal, Icon::Mail },
        { "ui_start_weibo", iconButton, "", kRed, Icon::Share },
        { "ui_start_twitter", iconButton, "", kBlue, Icon::Bird },
        { "ui_start_facebook", iconButton, "", kNavy, Icon::Share },
        { "ui_share_bg", board, "", kNavy },
        { "ui_share_preview", frameSquare, "", palette::white },
        { "ui_share_cancel", iconButton, "", kRed, Icon::Close },
        { "ui_share_facebook", iconWordButton, "", kNavy, Icon::Share },
        { "ui_share_twitter", iconWordButton, "", kBlue, Icon::Bird },
        { "ui_share_weibo", iconWordButton, "", kRed, Icon::Share },
        { "loading_bar_bg", bar, "", palette::deep, Icon::Minus },
        { "loading_bar", bar, "", rgb(90, 210, 255) },
        // Effects.
        { "jindun", shield },
        { "caihong", rainbow },
        { "Effect_plus", iconButton, "", kGreen, Icon::Plus },
        { "Effect_minus", iconButton, "", kRed, Icon::Minus },
        { "Effect_wenpon6", ring8, "", rgb(255, 120, 50) },
        { "Effect_wenpon7", ring8, "", palette::violet },
        { "weaponLevinStorm", stormCannon },
        { "xl0", stormCharge },
        { "x0", stormCharge },
        { "finger", finger },
        { "circle", ring5, "", palette::white },
        { "JadePerch_IN_Particles", sparkles, "", rgb(120, 255, 180) },
        { "JadePerch_Particles", sparkles, "", rgb(60, 220, 150) },
        { "GemDrop", gemTurn, "", rgb(90, 200, 255) },
        { "texiao_daoju_baoshi", sparkles, "", rgb(90, 200, 255) },
        { "fb000", book },
        { "boxlinght", rays, "", palette::gold },
        { "spriteLight", rays, "", { 1, 0.95, 0.6, 1 } },
        // The daily reward.
        // The promotion panel's board: what it promotes fills it.
        { "jiangli_bg", board, "", kWood },
        { "jiangli_biaoti_01", banner, "Daily reward", kOrange },
        { "jiangli_biaoti_02", lettering, "Chests left", palette::white },
        { "jiangli_biaoti_03_1", lettering, "Copper chest", palette::copper },
        { "jiangli_biaoti_03_2", lettering, "Silver chest", palette::silver },
        { "jiangli_biaoti_03_3", lettering, "Gold chest", palette::gold },
        { "jiangli_biaoti_04_1", number, "-", palette::white },
        { "jiangli_biaoti_04_2", number, "~", palette::white },
        { "jiangli_jindutiao_01", bar, "", palette::deep, Icon::Minus },
        { "jiangli_jindutiao_02", bar, "", palette::gold },
        { "jiangli_tongbox", chestPicture },
        { "jiangli_yinbox", chestPicture },
        { "jiangli_jinbox", chestPicture },
        { "chestopen", chestPicture },
        { "dr_chest_close", chestPicture },
        { "jiangli_sbg_001", banner, "You won!", kOrange },
        { "jiangli_sbg_02", frameSquare, "", palette::gold },
        { "jiangli_sbg", board, "", kWood },
        { "jiangli_jiangpin_01", iconAlone, "", palette::gold, Icon::Coin },
        { "jiangli_jiangpin_02", iconAlone, "", rgb(90, 200, 255), Icon::Gem },
        { "jiangli_jiangpin_03", iconAlone, "", rgb(120, 220, 255), Icon::Lightning },
        { "jiangli_jiangpin_04", iconAlone, "", rgb(120, 220, 255), Icon::Book },
        { "jiangli_jiangpin_05", iconAlone, "", rgb(120, 230, 255), Icon::Laser },
        { "jiangli_jiangpin_11", iconAlone, "", rgb(255, 110, 60), Icon::Shell },
        { "jiangli_jiangpin_12", iconAlone, "", palette::violet, Icon::Shell },
        { "hengzhuanbi", coinTurn, "", palette::silver },
        // The music player.
        { "cd_bg", board, "", kNavy },
        { "play_cd", iconButton, "", kGreen, Icon::Play },
        { "pause_cd", iconButton, "", kBlue, Icon::Pause },
        { "next_cd", iconButton, "", kBlue, Icon::Next },
        { "tm33_bg", board, "", kNavy },
        { "tm33", iconAlone, "", palette::white, Icon::Music },
        { "lonely", iconAlone, "", palette::coral, Icon::Heart },
        { "ipod_shadow", shadowOval },
        { "ipod_glow", glowLight, "", { 0.7, 0.9, 1, 0.8 } },
        { "ipod", player },
        { "shadow", shadowOval },
        { "glow", glowLight, "", { 1, 1, 0.85, 0.9 } },
        { "ISO_bg", board, "", kNavy },
        { "cd_upbg", board, "", kPurple },
        { "CD-", iconAlone, "", palette::silver, Icon::Cd },
        // The platform views.
        { "button_b2b_go", iconWordButton, "GO", kOrange, Icon::Play },
        // The goods shop's tabs: the one shown bright (04 on sale, 10 history).
        { "button_b2b_04", wordButton, " ", kOrange },
        { "button_b2b_10", wordButton, " ", kOrange },
        { "button_b2b", wordButton, " ", kBlue },
        { "image_sellout_tip", iconAlone, "", rgb(150, 150, 160), Icon::Lock },
        { "ui_zhuce_ok", iconAlone, "", kGreen, Icon::Check },
        { "ui_zhuce_no", iconAlone, "", kRed, Icon::Close },
        { "tmm_title", banner, "More games", kBlue },
        { "tmm_btn_close", iconButton, "", kRed, Icon::Close },
        { "tmm_cell_bg", board, "", kNavy },
        { "tmm_cell_separate", line, "", palette::silver },
        { "tmm_star", starMark },
        { "close_button", iconButton, "", kRed, Icon::Close },
        { "repeat_play", iconButton, "", kBlue, Icon::Play },
        { "play", iconButton, "", kGreen, Icon::Play },
    };

    const Rule* ruleFor(const std::string& plain)
    {
        for (const Rule& rule : kRules) {
            if (startsWith(plain, rule.prefix)) {
                return &rule;
            }
        }
        return nullptr;
    }

} // namespace

std::string translatedCaption(const std::string& text, const std::string& language)
{
    struct Translation {
        const char* en;
        const char* cn;
        const char* tr;
        const char* jp;
    };
    static const Translation translations[] = {
        { "Pause", "暂停", "暫停", "ポーズ" },
        { "OK", "确定", "確定", "OK" },
        { "Close", "关闭", "關閉", "閉じる" },
        { "Skip", "跳过", "跳過", "スキップ" },
        { "Skip tutorial", "跳过教学", "跳過教學", "スキップ" },
        { "Start", "开始", "開始", "スタート" },
        { "Cancel", "取消", "取消", "キャンセル" },
        { "chapter", "本节", "本節", "この章" },
        { "Look", "查看", "查看", "見る" },
        { "Double coins!", "双倍金币！", "雙倍金幣！", "コイン2倍！" },
        { "Level up!", "升级！", "升級！", "レベルアップ！" },
        { "Big catch!", "大丰收！", "大豐收！", "大漁！" },
        { "Unlock stage", "解锁关卡", "解鎖關卡", "ステージ解放" },
        { "You win!", "你赢了！", "你贏了！", "勝ち！" },
        { "Try again", "再试一次", "再試一次", "もう一度" },
        { "Daily reward", "每日奖励", "每日獎勵", "デイリー報酬" },
        { "Gem fish!", "宝石鱼！", "寶石魚！", "宝石魚！" },
        { "Golden trout!", "金鳟鱼！", "金鱒魚！", "金のマス！" },
        { "Full power!", "满能量！", "滿能量！", "フルパワー！" },
        { "Store", "存储", "存儲", "ストア" },
        { "Free cannon", "免费炮台", "免費砲台", "無料大砲" },
        { "Play", "开始", "開始", "プレイ" },
        { "Unlock", "解锁", "解鎖", "解放" },
        { "How to play", "玩法说明", "玩法說明", "遊び方" },
        { "Shop", "商店", "商店", "ショップ" },
        { "Coins", "金币", "金幣", "コイン" },
        { "Weapons", "武器", "武器", "武器" },
        { "Resume", "继续", "繼續", "再開" },
        { "Restart", "重新开始", "重新開始", "やり直す" },
        { "Main menu", "主菜单", "主選單", "メインメニュー" },
        { "Stages", "关卡", "關卡", "ステージ" },
        { "Options", "设置", "設定", "設定" },
        { "Game over", "游戏结束", "遊戲結束", "ゲームオーバー" },
        { "Again", "再来", "再來", "もう一回" },
        { "Resuming", "继续中", "繼續中", "再開中" },
        { "Achievement!", "成就！", "成就！", "実績！" },
        { "Jackpot", "奖池", "獎池", "ジャックポット" },
        { "Gems open stages!", "宝石可解锁关卡！", "寶石可解鎖關卡！", "宝石でステージ解放！" },
        { "Novice", "新手", "新手", "見習い" },
        { "Deckhand", "水手", "水手", "甲板員" },
        { "Angler", "钓手", "釣手", "釣り人" },
        { "Fisher", "渔夫", "漁夫", "漁師" },
        { "Skipper", "船长助理", "船長助理", "操舵手" },
        { "Bosun", "水手长", "水手長", "甲板長" },
        { "First mate", "大副", "大副", "一等航海士" },
        { "Captain", "船长", "船長", "船長" },
        { "Commodore", "准将", "准將", "提督" },
        { "Admiral", "海军上将", "海軍上將", "大提督" },
        { "Sea legend", "海洋传奇", "海洋傳奇", "海の伝説" },
        { "Velorin", "Velorin", "Velorin", "Velorin" },
        { "Made by the Velorin team", "Velorin 团队制作", "Velorin 團隊製作", "Velorin チーム制作" },
        { "Thanks for playing!", "感谢游玩！", "感謝遊玩！", "遊んでくれてありがとう！" },
        { "Touch to aim and fire", "点击瞄准并开炮", "點擊瞄準並開炮", "タッチで狙って撃つ" },
        { "Nets catch the fish", "渔网捕获鱼儿", "漁網捕獲魚兒", "網で魚を捕まえる" },
        { "Big fish pay more", "大鱼奖励更多", "大魚獎勵更多", "大きな魚ほど高得点" },
        { "Change your cannon", "切换你的炮台", "切換你的砲台", "大砲を切り替える" },
        { "Fill the gauge for a laser", "充满能量发射激光", "充滿能量發射雷射", "ゲージ満タンでレーザー" },
        { "Special shells help", "特殊炮弹威力大", "特殊砲彈威力大", "特殊弾が役立つ" },
        { "Chests hold prizes", "宝箱里有奖品", "寶箱裡有獎品", "宝箱に賞品" },
        { "Coral Reef", "珊瑚礁", "珊瑚礁", "サンゴ礁" },
        { "Kelp Forest", "海藻森林", "海藻森林", "昆布の森" },
        { "Wreck Lagoon", "沉船泻湖", "沉船瀉湖", "沈没船の入り江" },
        { "Double coins", "双倍金币", "雙倍金幣", "コイン2倍" },
        { "Well done!", "干得好！", "幹得好！", "よくできました！" },
        { "Now catch them all", "现在去捕鱼吧", "現在去捕魚吧", "さあ釣りまくろう" },
        { "Chests left", "剩余宝箱", "剩餘寶箱", "残りの宝箱" },
        { "Copper chest", "铜宝箱", "銅寶箱", "銅の宝箱" },
        { "Silver chest", "银宝箱", "銀寶箱", "銀の宝箱" },
        { "Gold chest", "金宝箱", "金寶箱", "金の宝箱" },
        { "You won!", "恭喜获得！", "恭喜獲得！", "獲得！" },
        { "~", "至", "至", "" },
        { "days", "天", "天", "日" },
        { "+ days", "天以上", "天以上", "日以上" },
    };
    for (const Translation& t : translations) {
        if (text == t.en) {
            return language == "_cn" ? t.cn : language == "_tr" ? t.tr : language == "_jp" ? t.jp : "";
        }
    }
    return "";
}

void interfaceSize(const std::string& name, double& width, double& height)
{
    if (achievementArtSize(plainStem(name), width, height) || dailyRewardArtSize(plainStem(name), width, height)) {
        return;
    }
    const std::string s = stem(name);
    struct Rule {
        const char* part;
        double width, height;
    };
    // First match wins: screen-sized art, then panels, then the small kinds.
    static const Rule rules[] = {
        { "mark", 480, 320 },
        // The boards' panel: wide enough that the close button at (200, 85)
        // from its middle stands on it.
        { "howtoplay0_bg", 440, 260 },
        // The tutorial's closing board: narrow enough that the button at its
        // top right corner stays on the screen.
        { "howtoplay0", 300, 220 },
        // The closing words in the board's lower right corner: wide enough
        // for "Now catch them all" to read, its right part hanging empty
        // past the board's edge.
        { "ui_teach_003", 180, 22 },
        // The tutorial's instruction bar holds a 400 x 46 line of text.
        { "ui_teach_001", 420, 50 },
        // A 56-point button under a band of 24: the 20 that hang over the
        // screen's top edge and a margin.
        { "ui_menu_lottery", 56, 80 },
        // The two halves of the skip button, as wide as each other.
        { "ui_skip", 48, 30 },
        { "ui_gonggao_bg", 360, 240 },
        { "ui_teach_002_1", 60, 60 },
        { "ui_teach_002", 300, 180 },
        { "tips_bg", 24, 24 },
        { "tips2_bg", 24, 24 },
        // The two-player bar's plate: the time digits stand at its left, the
        // score digits under its right end.
        { "ui_bg_2p", 96, 28 },
        // Laid along its width: the scene turns it upright across the screen.
        { "ui_2p_014", 320, 6 },
        { "UI_selectStage_close", 40, 40 },
        { "UI_selectStage_fish", 80, 50 },
        // The map's panel holds the frame at (110, 140) with its sea picture
        // inside, the title near the top and the map button on the right.
        { "UI_selectStage_bg", 180, 116 },
        { "UI_select_topdes", 200, 30 },
        { "ui_button_box04", 96, 38 },
        { "ui_button_box03", 120, 44 },
        // Captions on those buttons, which the dialogs shrink to the button.
        { "font_teach", 110, 30 },
        { "font_jiesuo_look", 110, 30 },
        { "UI_select_button", 76, 28 },
        { "UI_selectStage_2_1", 110, 40 },
        // The stage's speciality on that ribbon, as wide as its plaque and
        // as tall as the part of it the frame leaves open, which its words
        // keep to.
        { "UI_select_title", 80, 40 },
        { "_1_bg", 164, 92 },
        { "_2_bg", 164, 92 },
        { "_3_bg", 164, 92 },
        { "UI_selectStage", 330, 260 },
        { "main_ui_title", 300, 90 },
        // The soundtrack's title on the music panel (shown at 0.6) stands
        // between its source buttons and its status line.
        { "logo_title", 120, 36 },
        // The unlock dialog's lines and what stands on them: an icon at the
        // left, the price, a lock at the right, all inside the line.
        { "bg_jiesuo", 200, 50 },
        { "fufei_jiesuo", 56, 40 },
        { "_jiesuo", 40, 40 },
        { "tutorial_ui_text", 240, 40 },
        { "ui_text_4", 300, 60 },
        { "ui_box_08", 480, 36 },
        // The promotion panel: the gem tip's banner hangs under its top
        // edge, clear of the close button at its top right corner, over
        // the two-player picture standing on its foot.
        { "jiangli_bg", 420, 280 },
        { "baoshi_tishi", 320, 48 },
        { "vs_xuanchuan", 360, 144 },
        { "jiangli_sbg", 120, 150 },
        { "jiangli_biaoti", 200, 40 },
        // The reward bar's fill is cut from its texture's origin, 248 points tall.
        { "jiangli_jindutiao_02", 35, 248 },
        { "jiangli_jindutiao", 45, 256 },
        { "energy_sp", 8, 50 },
        { "ui_2p_004", 80, 80 },
        { "caihong", 160, 56 },
        { "Selected_Effects", 60, 60 },
        { "finger", 40, 50 },
        { "circle", 60, 60 },
        { "jindun", 120, 120 },
        { "boxlinght", 120, 120 },
        { "chestopen", 80, 80 },
        // The music panel (250 points wide: it hides 125 points left of the
        // screen) holds its source buttons side by side near its top, play
        // and next side by side near its bottom; each button's shadow and
        // glow are its own size.
        { "cd_bg", 250, 210 },
        { "cd_upbg", 240, 200 },
        { "play_cd", 36, 36 },
        { "pause_cd", 36, 36 },
        { "next_cd", 36, 36 },
        { "ipod", 44, 60 },
        { "ISO_bg", 76, 44 },
        { "tm33_bg", 76, 44 },
        { "shadow", 76, 44 },
        { "glow", 76, 44 },
        { "weaponLevinStorm", 60, 80 },
        { "xl0", 60, 60 },
        { "x0", 60, 60 },
        { "Effect_", 80, 80 },
        { "JadePerch", 24, 24 },
        { "GemDrop", 24, 24 },
        { "texiao", 60, 60 },
        { "fb00", 40, 40 },
        { "hengzhuanbi", 24, 24 },
        { "ui_touming_sp", 1, 1 }, // a touch area scaled to its size by the code
        { "fonts_laser_num", 24, 16 },
        // The clock's colon stands between digits of its atlas's cell.
        { "baoshiyu_shuzi_03", 14, 15 },
        { "font", 160, 32 },
        { "ui_text_3", 150, 28 },
        { "ui_main_LV_1", 40, 40 },
        { "ui_main_LV", 160, 40 },
        { "tips", 220, 40 },
        // The shop's cells, and the currency beside a price.
        { "ui_pur_buton", 64, 64 },
        { "ui_shop_zidan", 64, 64 },
        { "button_other_02", 16, 16 },
        // Play's top row of buttons stands 45 points apart: no picture is
        // wider than the button drawn on it, so a tap takes the button under it.
        { "ui_button_01", 42, 42 },
        { "ui_button_02", 42, 42 },
        { "ui_button_music", 42, 42 },
        // A panel's close button sits at its corner: small enough to stand
        // inside the screen there.
        { "ui_button_17", 36, 36 },
        // The stage map's arrows stand at the screen's sides.
        { "button_other_032", 40, 40 },
        { "ui_button_18", 36, 36 },
        { "button_other_00", 42, 42 },
        { "btn_gonggao", 42, 42 },
        // The cannon's level buttons and their signs, and the special
        // selector's arrows.
        { "ui_button_63", 46, 46 },
        { "ui_button_64", 46, 46 },
        { "ui_button_65", 22, 22 },
        { "ui_button_66", 22, 22 },
        // The sign before a prize's digits: one digit cell of them.
        { "prizesign", 20, 24 },
        { "ui_2p_001", 150, 26 },
        // The super-weapon button stands at the screen's right edge: narrow
        // enough to be whole there.
        { "button_jiguang", 76, 40 },
        { "button_normal", 76, 40 },
        // The backpack's and the weapon-type chooser's square buttons.
        { "button_prop", 40, 40 },
        { "button_jinzhi", 32, 32 },
        { "ui_selectWeapon_square", 46, 46 },
        { "button", 90, 40 },
        { "btn", 60, 36 },
    };
    for (const Rule& rule : rules) {
        if (s.find(rule.part) != std::string::npos) {
            width = rule.width;
            height = rule.height;
            return;
        }
    }
    width = 56;
    height = 56;
}

Picture interfacePicture(const std::string& name, double width, double height, const std::string& given)
{
    const std::string plain = plainStem(name);
    Picture picture { name, width, height, {} };
    if (Drawing drawing = achievementArt(plain)) {
        picture.draw = std::move(drawing);
        return picture;
    }
    std::string words = given;
    if (Drawing drawing = dailyRewardArt(plain, words)) {
        picture.draw = std::move(drawing);
        picture.text = words;
        return picture;
    }
    const Rule* rule = ruleFor(plain);
    if (!rule) {
        return picture;
    }
    Look look { plain, given.empty() ? rule->words : given, rule->colour, rule->icon };
    if (look.text == " ") {
        look.text.clear();
    }
    if (look.text.empty() && startsWith(plain, "ui_2p_006_")) {
        look.text = plain.substr(10);
    }
    look.number = firstNumber(plain, std::string(rule->prefix).size());
    look.state = lastNumber(plain);
    look.pressed = endsWith(plain, "_2") || endsWith(plain, "-2") || endsWith(plain, "clicked")
        || endsWith(plain, "clicked_ipad") || plain == "ui_button_02" || plain == "ui_button_64"
        || plain == "ui_box_go_bg2" || (endsWith(plain, "_02") && rule->draw == iconButton);
    picture.text = look.text;
    const Draw draw = rule->draw;
    picture.draw = [draw, look](cairo_t* cr, double w, double h) { draw(cr, w, h, look); };
    return picture;
}

} // namespace assets
