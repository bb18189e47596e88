// The achievement cards and their 47 medals, the player info panel with its
// level socket, and the banner tip with its trophy.
//
// A medal shows what its achievement asks: the emblem of its kind (clock for
// play time, star for levels, coins for wealth, ...) on the kind's colour,
// the goal in figures on a ribbon, and the tier in the rim's metal (copper,
// silver, gold, then sea crystal). The gray medals are the coloured ones
// with the colour taken out, so a medal not yet reached is the same picture
// dimmed.
#include "assets/bundle/Art.h"
#include "assets/bundle/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace assets {

// Apart from the other drawing files, which share a compilation batch.
namespace achievement_art {
namespace {

    struct Medal {
        Icon emblem;
        const char* goal; // the figures on the ribbon; empty for none
        Colour face;
        int tier; // 0 copper, 1 silver, 2 gold, 3 crystal
    };

    const Colour kHours = rgb(60, 140, 220);
    const Colour kLevels = rgb(70, 170, 90);
    const Colour kWealth = rgb(230, 150, 40);
    const Colour kTitles = rgb(150, 80, 200);
    const Colour kSpent = rgb(220, 80, 70);
    const Colour kGames = rgb(40, 160, 160);
    const Colour kScore = rgb(50, 80, 170);
    const Colour kCatch = rgb(30, 120, 190);
    const Colour kBonus = rgb(160, 100, 50);
    const Colour kRanks = rgb(90, 60, 150);

    // In achievement order: what the player's record counts for each.
    const std::array<Medal, 47> kMedals = { {
        { Icon::Clock, "1h", kHours, 0 },
        { Icon::Clock, "5h", kHours, 1 },
        { Icon::Clock, "20h", kHours, 2 },
        { Icon::Clock, "100h", kHours, 3 },
        { Icon::Star, "5", kLevels, 0 },
        { Icon::Star, "15", kLevels, 1 },
        { Icon::Star, "20", kLevels, 2 },
        { Icon::Star, "50", kLevels, 3 },
        { Icon::Coin, "100K", kWealth, 0 },
        { Icon::Coin, "1M", kWealth, 1 },
        { Icon::Coin, "50M", kWealth, 2 },
        { Icon::Coin, "99M", kWealth, 3 },
        { Icon::Book, "2", kTitles, 0 },
        { Icon::Book, "5", kTitles, 1 },
        { Icon::Book, "10", kTitles, 2 },
        { Icon::Book, "11", kTitles, 3 },
        { Icon::Shell, "50K", kSpent, 0 },
        { Icon::Shell, "500K", kSpent, 1 },
        { Icon::Shell, "50M", kSpent, 2 },
        { Icon::Shell, "99M", kSpent, 3 },
        { Icon::Play, "10", kGames, 0 },
        { Icon::Play, "100", kGames, 1 },
        { Icon::Play, "1000", kGames, 2 },
        { Icon::Trophy, "43", rgb(200, 60, 90), 3 },
        { Icon::Podium, "100", kScore, 0 },
        { Icon::Podium, "1000", kScore, 1 },
        { Icon::Podium, "2000", kScore, 2 },
        { Icon::Fish, "100", kCatch, 1 },
        { Icon::Fish, "400", kCatch, 2 },
        { Icon::Chest, "5", kBonus, 0 },
        { Icon::Chest, "10", kBonus, 1 },
        { Icon::Chest, "20", kBonus, 2 },
        { Icon::Gem, "", rgb(40, 150, 130), 2 },
        { Icon::Unlock, "2", rgb(90, 150, 60), 1 },
        { Icon::Person, "1", kRanks, 0 },
        { Icon::Person, "2", kRanks, 0 },
        { Icon::Person, "3", kRanks, 0 },
        { Icon::Person, "4", kRanks, 1 },
        { Icon::Person, "5", kRanks, 1 },
        { Icon::Person, "6", kRanks, 1 },
        { Icon::Person, "7", kRanks, 2 },
        { Icon::Person, "8", kRanks, 2 },
        { Icon::Person, "9", kRanks, 2 },
        { Icon::Person, "10", kRanks, 3 },
        { Icon::Person, "11", kRanks, 3 },
        { Icon::Heart, "1.6", rgb(210, 70, 110), 2 },
        { Icon::Lightning, "", rgb(70, 90, 140), 3 },
    } };

    Colour metal(int tier)
    {
        static const Colour metals[] = { palette::copper, palette::silver, palette::gold, rgb(120, 220, 255) };
        return metals[std::clamp(tier, 0, 3)];
    }

    // Draws the picture, then takes the colour out of what was drawn and
    // dims it a little.
    void grayed(cairo_t* cr, double w, double h, const std::function<void(cairo_t*)>& draw)
    {
        double sx = 1, sy = 1;
        cairo_user_to_device_distance(cr, &sx, &sy);
        sx = std::abs(sx);
        sy = std::abs(sy);
        const int pw = static_cast<int>(std::ceil(w * sx)), ph = static_cast<int>(std::ceil(h * sy));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        cairo_t* own = cairo_create(surface);
        cairo_scale(own, sx, sy);
        draw(own);
        cairo_destroy(own);
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < ph; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < pw; ++x) {
                const std::uint32_t p = row[x];
                const unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                const unsigned l = (r * 77 + g * 150 + b * 29) * 85 / (256 * 100);
                row[x] = (a << 24) | (l << 16) | (l << 8) | l;
            }
        }
        cairo_surface_mark_dirty(surface);
        cairo_save(cr);
        cairo_scale(cr, 1 / sx, 1 / sy);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
    }

    // A ribbon with folded ends across (cx, cy), its figures on it.
    void ribbon(cairo_t* cr, double cx, double cy, double w, double h, const Colour& colour, const std::string& text)
    {
        const double tail = h * 0.6;
        for (int side : { -1, 1 }) {
            const double x = cx + side * w / 2;
            cairo_move_to(cr, x - side * tail, cy - h * 0.3);
            cairo_line_to(cr, x + side * tail * 0.5, cy - h * 0.3);
            cairo_line_to(cr, x + side * tail * 0.1, cy + h * 0.2);
            cairo_line_to(cr, x + side * tail * 0.5, cy + h * 0.7);
            cairo_line_to(cr, x - side * tail, cy + h * 0.7);
            cairo_close_path(cr);
            paint(cr, shade(colour, 0.6), cy - h * 0.3, cy + h * 0.7, std::max(0.4, h * 0.06));
        }
        roundedRect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.2);
        paint(cr, colour, cy - h / 2, cy + h / 2, std::max(0.4, h * 0.07));
        words(cr, text, cx, cy, w * 0.92, h * 0.8, palette::white);
    }

    // The medal: rim of the tier's metal, face of the kind's colour, the
    // emblem, and the goal on a ribbon across its foot.
    void medal(cairo_t* cr, double w, double h, const Medal& m)
    {
        const double s = std::min(w, h);
        const double cx = w / 2, cy = h * (m.goal[0] ? 0.44 : 0.5);
        const double r = s * (m.goal[0] ? 0.40 : 0.45);
        const Colour rim = metal(m.tier);
        star(cr, cx, cy, r, 16, 0.9, rim);
        cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
        paint(cr, m.face, cy - r, cy + r, std::max(0.5, r * 0.06));
        cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
        gloss(cr, cy - r * 0.78, cy + r * 0.78, 0.3);
        cairo_new_path(cr);
        if (m.emblem == Icon::Coin) {
            // A stack with a coin leaning on it reads as wealth.
            for (int i = 0; i < 3; ++i) {
                coin(cr, cx - r * 0.18, cy + r * (0.3 - i * 0.2), r * 0.36, palette::gold, 0.45);
            }
            coin(cr, cx + r * 0.3, cy + r * 0.05, r * 0.34, palette::gold);
        } else {
            icon(cr, m.emblem, cx, cy, r * 1.05, rgb(255, 250, 225));
        }
        if (m.goal[0]) {
            ribbon(cr, cx, h * 0.82, w * 0.62, h * 0.22, shade(rim, 0.75), m.goal);
        }
    }

    void achievementMedal(cairo_t* cr, double w, double h, int number, bool gray)
    {
        Medal m = kMedals[static_cast<std::size_t>(std::clamp(number, 1, 47) - 1)];
        // The eleven ranks warm from indigo to crimson as they rise.
        if (m.emblem == Icon::Person) {
            m.face = mix(kRanks, rgb(200, 50, 60), (number - 35) / 10.0);
        }
        if (gray) {
            grayed(cr, w, h, [&](cairo_t* own) { medal(own, w, h, m); });
        } else {
            medal(cr, w, h, m);
        }
    }

    // The card's board, wider than its body: the icon's socket sits in the
    // body's left part at 85 points left of the middle, the words right of
    // it, and a reached card wears a sash over its right end, where the
    // score runs down at 45 degrees from 155 points right of the middle. A
    // card not yet reached is slate, with a padlock where the sash would be.
    // Tall enough for a description of two lines under the title: the
    // phone's narrow text box wraps many of them.
    constexpr double kCardWidth = 400, kCardHeight = 80;

    void cardBoard(cairo_t* cr, double w, double h, bool reached)
    {
        const double sx = w / kCardWidth, sy = h / kCardHeight;
        cairo_save(cr);
        cairo_scale(cr, sx, sy);
        const double mid = kCardWidth / 2, cy = kCardHeight / 2;
        const Colour body = reached ? rgb(24, 52, 104) : rgb(62, 66, 76);
        const Colour trim = reached ? palette::gold : rgb(150, 150, 158);
        const double left = mid - 125, right = mid + 165;
        roundedRect(cr, left, 4, right - left, kCardHeight - 8, 14);
        paint(cr, trim, 4, kCardHeight - 4, 1.2);
        roundedRect(cr, left + 3, 7, right - left - 6, kCardHeight - 14, 11);
        paint(cr, body, 7, kCardHeight - 7, 0);
        roundedRect(cr, left + 3, 7, right - left - 6, kCardHeight - 14, 11);
        gloss(cr, 7, kCardHeight - 7, 0.18);
        cairo_new_path(cr);
        // The icon's socket.
        const double socketX = mid - 85;
        if (reached) {
            glow(cr, socketX, cy, 30, { 1, 0.9, 0.5, 0.55 });
        }
        cairo_arc(cr, socketX, cy, 23, 0, 2 * M_PI);
        paint(cr, shade(body, 0.55), cy - 23, cy + 23, 1.5);
        cairo_arc(cr, socketX, cy, 23, 0, 2 * M_PI);
        setColour(cr, shade(trim, 0.9));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // A thin rule between the title and the description.
        cairo_move_to(cr, mid - 58, cy - 1);
        cairo_line_to(cr, mid + 92, cy - 1);
        Colour rule = trim;
        rule.a = 0.45;
        setColour(cr, rule);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        if (reached) {
            // The sash along the score's line, folded over the body's edge.
            cairo_save(cr);
            cairo_translate(cr, mid + 155 + 4.6, cy - 4.6);
            cairo_rotate(cr, M_PI / 4);
            const double from = -22, to = 46, half = 11;
            cairo_move_to(cr, from, -half);
            cairo_line_to(cr, to, -half);
            cairo_line_to(cr, to - 6, 0);
            cairo_line_to(cr, to, half);
            cairo_line_to(cr, from, half);
            cairo_line_to(cr, from + 6, 0);
            cairo_close_path(cr);
            paint(cr, rgb(200, 40, 50), -half, half, 1.2);
            for (double edge : { -half + 2.5, half - 2.5 }) {
                cairo_move_to(cr, from + 4, edge);
                cairo_line_to(cr, to - 4, edge);
            }
            setColour(cr, { 1, 0.85, 0.4, 0.8 });
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            cairo_restore(cr);
        } else {
            padlock(cr, mid + 150, cy, 26, rgb(170, 170, 178));
        }
        cairo_restore(cr);
    }

    // The banner tip's ribbon: a deep-blue band edged in gold with folded
    // tails and a light in the middle for the trophy.
    void tipBanner(cairo_t* cr, double w, double h)
    {
        const double tail = h * 0.5;
        for (int side : { -1, 1 }) {
            const double x = side < 0 ? 0 : w;
            cairo_move_to(cr, x - side * tail * 1.6, h * 0.3);
            cairo_line_to(cr, x, h * 0.3);
            cairo_line_to(cr, x - side * tail * 0.5, h * 0.62);
            cairo_line_to(cr, x, h * 0.95);
            cairo_line_to(cr, x - side * tail * 1.6, h * 0.95);
            cairo_close_path(cr);
            paint(cr, rgb(20, 50, 110), h * 0.3, h * 0.95, 1);
        }
        roundedRect(cr, tail, h * 0.08, w - 2 * tail, h * 0.76, h * 0.16);
        paint(cr, palette::gold, h * 0.08, h * 0.84, 1.2);
        roundedRect(cr, tail + 3, h * 0.08 + 3, w - 2 * tail - 6, h * 0.76 - 6, h * 0.13);
        paint(cr, rgb(30, 70, 150), h * 0.08, h * 0.84, 0);
        roundedRect(cr, tail + 3, h * 0.08 + 3, w - 2 * tail - 6, h * 0.76 - 6, h * 0.13);
        gloss(cr, h * 0.08, h * 0.84, 0.25);
        cairo_new_path(cr);
        glow(cr, w / 2, h * 0.46, h * 0.6, { 1, 0.9, 0.5, 0.7 });
        for (int side : { -1, 1 }) {
            for (int i = 1; i <= 3; ++i) {
                star(cr, w / 2 + side * (h * 0.55 + i * h * 0.42), h * 0.46, h * (0.17 - i * 0.025), 5, 0.45,
                    palette::gold);
            }
        }
    }

    // The trophy on the banner: a gold cup on a burst of light.
    void tipTrophy(cairo_t* cr, double w, double h)
    {
        const double s = std::min(w, h);
        star(cr, w / 2, h / 2, s * 0.48, 12, 0.7, { 1, 0.85, 0.3, 0.9 });
        cairo_arc(cr, w / 2, h / 2, s * 0.34, 0, 2 * M_PI);
        paint(cr, rgb(200, 40, 60), h / 2 - s * 0.34, h / 2 + s * 0.34, 1);
        icon(cr, Icon::Trophy, w / 2, h / 2, s * 0.55, palette::gold);
    }

    // The player info panel: a capsule behind the trophy button, the level
    // socket and the title plate.
    void infoPanel(cairo_t* cr, double w, double h)
    {
        roundedRect(cr, 1, h * 0.12, w - 2, h * 0.76, h * 0.38);
        paint(cr, rgb(22, 50, 100), h * 0.12, h * 0.88, 1.2);
        roundedRect(cr, 1, h * 0.12, w - 2, h * 0.76, h * 0.38);
        gloss(cr, h * 0.12, h * 0.88, 0.2);
        cairo_new_path(cr);
        roundedRect(cr, w * 0.46, h * 0.25, w * 0.52, h * 0.5, h * 0.2);
        paint(cr, rgb(12, 30, 64), h * 0.25, h * 0.75, 0.8);
        roundedRect(cr, 1.5, h * 0.12 + 0.5, w - 3, h * 0.76 - 1, h * 0.38);
        setColour(cr, { 1, 0.8, 0.2, 0.9 });
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }

    // The level's socket: a ring of gold around a dark well.
    void levelSocket(cairo_t* cr, double w, double h)
    {
        const double r = std::min(w, h) * 0.46;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        paint(cr, palette::gold, h / 2 - r, h / 2 + r, 1);
        cairo_arc(cr, w / 2, h / 2, r * 0.78, 0, 2 * M_PI);
        paint(cr, rgb(10, 28, 60), h / 2 - r, h / 2 + r, 0);
        cairo_arc(cr, w / 2, h / 2, r * 0.78, 0, 2 * M_PI);
        gloss(cr, h / 2 - r, h / 2 + r, 0.25);
        cairo_new_path(cr);
    }

} // namespace
} // namespace achievement_art

Drawing achievementArt(const std::string& stem)
{
    using namespace achievement_art;
    if (stem.rfind("icon_ach_", 0) == 0) {
        const int number = std::atoi(stem.c_str() + 9);
        const bool gray = stem.size() > 5 && stem.compare(stem.size() - 5, 5, "_gray") == 0;
        return [number, gray](cairo_t* cr, double w, double h) { achievementMedal(cr, w, h, number, gray); };
    }
    if (stem == "ui_ach_002" || stem == "ui_ach_003") {
        const bool reached = stem == "ui_ach_002";
        return [reached](cairo_t* cr, double w, double h) { cardBoard(cr, w, h, reached); };
    }
    if (stem == "zeltji_bg") {
        return tipBanner;
    }
    if (stem == "zeltji") {
        return tipTrophy;
    }
    if (stem == "ui_userinfo_bg") {
        return infoPanel;
    }
    if (stem == "ui_slot_01") {
        return levelSocket;
    }
    return {};
}

bool achievementArtSize(const std::string& stem, double& width, double& height)
{
    using achievement_art::kCardHeight;
    using achievement_art::kCardWidth;
    struct Size {
        const char* stem;
        double width, height;
    };
    static const Size sizes[] = {
        { "ui_ach_002", kCardWidth, kCardHeight },
        { "ui_ach_003", kCardWidth, kCardHeight },
        { "zeltji_bg", 300, 64 },
        { "zeltji", 56, 56 },
        { "ui_userinfo_bg", 150, 40 },
        { "ui_slot_01", 34, 34 },
    };
    for (const Size& size : sizes) {
        if (stem == size.stem) {
            width = size.width;
            height = size.height;
            return true;
        }
    }
    if (stem.rfind("icon_ach_", 0) == 0) {
        width = height = 40;
        return true;
    }
    return false;
}

} // namespace assets
