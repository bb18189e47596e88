// The daily-reward board's own pictures, sized for its layout on the phone
// (nine chest places 70 points apart, the day bar beside the tier legend)
// and drawn so that the board reads at a glance: a prize icon shows what the
// prize is (coins by the pile, a gem, a starfish, the gem fish in jade, the
// golden trout in gold), the prize panel says what was won, and the bar's
// trough marks the six steps of the streak.
#include "assets/bundle/Art.h"
#include "assets/bundle/Shapes.h"

#include <array>
#include <cmath>

namespace assets {

// Apart from the other drawing files, which share a compilation batch.
namespace daily_reward_art {
    namespace {

        const Colour kTile = rgb(34, 82, 140);
        const Colour kPanel = rgb(24, 60, 118);
        const Colour kJade = rgb(60, 190, 120);
        const Colour kGem = rgb(90, 200, 255);

        // The bar's fill grows upward from 5 points over the trough's foot to
        // these heights, one a day up to six.
        const std::array<double, 6> kStepHeights = { 24, 68, 136, 160, 195, 248 };
        constexpr double kFillFoot = 5;

        bool namedLike(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

        // A chest's place on the board: a sunk tile the chest stands on.
        void chestTile(cairo_t* cr, double w, double h)
        {
            roundedRect(cr, 2, 2, w - 4, h - 4, w * 0.16);
            paint(cr, kTile, 2, h - 2, 1.5);
            roundedRect(cr, 5, 5, w - 10, h - 10, w * 0.12);
            setColour(cr, { 1, 1, 1, 0.12 });
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }

        // The gold ring round an opened chest.
        void openedRing(cairo_t* cr, double w, double h)
        {
            roundedRect(cr, 2.5, 2.5, w - 5, h - 5, w * 0.16);
            setColour(cr, palette::gold);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }

        // The pop-up panel of a big prize: its heading on top, the caption in
        // the middle.
        void prizePanel(cairo_t* cr, double w, double h, const std::string& text)
        {
            glow(cr, w / 2, h / 2, w / 2, { 1, 0.9, 0.5, 0.35 });
            panel(cr, 4, 8, w - 8, h - 12, kPanel);
            words(cr, text, w / 2, 14, w * 0.6, 12, palette::gold);
        }

        void prizeCaption(
            cairo_t* cr, double w, double h, const std::string& text, const Colour& colour, bool freeCannon)
        {
            if (freeCannon) {
                // The cannon stands at 95 and its shots from 150: "×" between.
                words(cr, text, 45, h / 2, 86, 15, colour);
                words(cr, "x", 134, h * 0.62, 12, 13, palette::white);
            } else {
                words(cr, text, w / 2, h / 2, w - 12, 22, colour);
            }
        }

        // "Chests left" with the stroke that stands between the two counts
        // the board puts after it.
        void chestsLeft(cairo_t* cr, double /*w*/, double h, const std::string& text)
        {
            words(cr, text, 50, h / 2, 100, 14, palette::white);
            words(cr, "/", 125, h / 2, 10, 14, palette::white);
        }

        // The day bar's trough with a notch at each step's top.
        void trough(cairo_t* cr, double w, double h)
        {
            roundedRect(cr, 1, 1, w - 2, h - 2, 8);
            paint(cr, palette::deep, 1, h - 1, 1.5);
            setColour(cr, { 1, 1, 1, 0.45 });
            cairo_set_line_width(cr, 1.5);
            for (const double step : kStepHeights) {
                const double y = h - kFillFoot - step;
                cairo_move_to(cr, 0.5, y);
                cairo_line_to(cr, 5, y);
                cairo_move_to(cr, w - 5, y);
                cairo_line_to(cr, w - 0.5, y);
            }
            cairo_stroke(cr);
        }

        // The mark between the two numbers of a stretch of days.
        void rangeDash(cairo_t* cr, double w, double h)
        {
            cairo_rectangle(cr, 1, h / 2 - 1, w - 2, 2);
            setColour(cr, palette::white);
            cairo_fill(cr);
        }

        // Coins in a heap: a row of them with fewer on top.
        void coinPile(cairo_t* cr, double w, double h, int coins)
        {
            const double r = std::min(w, h) * 0.17;
            const int bottom = (coins + 1) / 2;
            for (int i = 0; i < coins; ++i) {
                const bool lower = i < bottom;
                const int row = lower ? bottom : coins - bottom;
                const int at = lower ? i : i - bottom;
                const double x = w / 2 + (at - (row - 1) / 2.0) * r * 1.5;
                coin(cr, x, lower ? h - r * 1.3 : h - r * 2.6, r, palette::gold);
            }
        }

        void prizeIcon(cairo_t* cr, double w, double h, const std::string& stem)
        {
            const double s = std::min(w, h);
            if (stem == "jiangli_jiangpin_01") {
                glow(cr, w / 2, h / 2, s / 2, { 0.5, 1, 0.7, 0.45 });
                fishIcon(cr, w / 2, h / 2, s * 0.9, kJade);
                gem(cr, w * 0.45, h * 0.5, s * 0.12, kGem);
            } else if (stem == "jiangli_jiangpin_02") {
                glow(cr, w / 2, h / 2, s / 2, { 1, 0.9, 0.4, 0.5 });
                fishIcon(cr, w / 2, h / 2, s * 0.9, palette::gold);
            } else if (stem == "jiangli_jiangpin_03") {
                coinPile(cr, w, h, 3);
            } else if (stem == "jiangli_jiangpin_04") {
                coin(cr, w / 2, h / 2, s * 0.3, palette::gold);
            } else if (stem == "jiangli_jiangpin_05") {
                glow(cr, w / 2, h / 2, s / 2, { 1, 0.9, 0.4, 0.4 });
                coinPile(cr, w, h, 5);
            } else if (stem == "jiangli_jiangpin_11") {
                star(cr, w / 2, h / 2, s * 0.42, 5, 0.45, palette::coral);
            } else {
                gem(cr, w / 2, h / 2, s * 0.36, palette::violet);
            }
        }

        Colour tierColour(const std::string& stem)
        {
            return stem == "jiangli_biaoti_03_1" ? palette::copper
                : stem == "jiangli_biaoti_03_2"  ? palette::silver
                                                 : palette::gold;
        }

    } // namespace
} // namespace daily_reward_art

Drawing dailyRewardArt(const std::string& stem, std::string& text)
{
    using namespace daily_reward_art;
    auto worded = [&text](const char* own) {
        if (text.empty()) {
            text = own;
        }
        return text;
    };
    if (stem == "jiangli_sbg") {
        return chestTile;
    }
    if (stem == "jiangli_sbg_02") {
        return openedRing;
    }
    if (stem == "jiangli_sbg_001") {
        return [t = worded("You won!")](cairo_t* cr, double w, double h) { prizePanel(cr, w, h, t); };
    }
    if (stem == "tryagain") {
        return [t = worded("Try again")](
                   cairo_t* cr, double w, double h) { prizeCaption(cr, w, h, t, rgb(120, 210, 255), false); };
    }
    if (stem == "freeweapon") {
        return [t = worded("Free cannon")](
                   cairo_t* cr, double w, double h) { prizeCaption(cr, w, h, t, rgb(255, 170, 60), true); };
    }
    if (stem == "jiangli_biaoti_02") {
        return [t = worded("Chests left")](cairo_t* cr, double w, double h) { chestsLeft(cr, w, h, t); };
    }
    if (namedLike(stem, "jiangli_biaoti_03_")) {
        const Colour colour = tierColour(stem);
        return [t = worded(stem == "jiangli_biaoti_03_3" ? "+ days" : "days"), colour](
                   cairo_t* cr, double w, double h) { words(cr, t, w / 2, h / 2, w, h * 0.8, colour); };
    }
    if (stem == "jiangli_jindutiao_01") {
        return trough;
    }
    if (stem == "jiangli_biaoti_04_1") {
        return rangeDash;
    }
    if (namedLike(stem, "jiangli_jiangpin_")) {
        return [stem](cairo_t* cr, double w, double h) { prizeIcon(cr, w, h, stem); };
    }
    return {};
}

bool dailyRewardArtSize(const std::string& stem, double& width, double& height)
{
    struct Size {
        const char* stem;
        double width, height;
    };
    static const Size sizes[] = {
        { "jiangli_sbg", 64, 64 },
        { "jiangli_sbg_02", 64, 64 },
        { "jiangli_sbg_001", 240, 80 },
        { "tryagain", 200, 40 },
        { "freeweapon", 200, 40 },
        { "jiangli_biaoti_01", 170, 32 },
        { "jiangli_biaoti_02", 130, 20 },
        { "jiangli_biaoti_03_1", 22, 12 },
        { "jiangli_biaoti_03_2", 22, 12 },
        { "jiangli_biaoti_03_3", 40, 14 },
        { "jiangli_jindutiao_01", 41, 258 },
        { "jiangli_biaoti_04_1", 8, 8 },
        { "jiangli_biaoti_04_2", 10, 10 },
        { "jiangli_tongbox", 40, 34 },
        { "jiangli_yinbox", 40, 34 },
        { "jiangli_jinbox", 40, 34 },
        { "jiangli_tongbox_01", 52, 46 },
        { "jiangli_yinbox_01", 52, 46 },
        { "jiangli_jinbox_01", 52, 46 },
        { "jiangli_tongbox_02", 52, 46 },
        { "jiangli_yinbox_02", 52, 46 },
        { "jiangli_jinbox_02", 52, 46 },
    };
    for (const Size& size : sizes) {
        if (stem == size.stem) {
            width = size.width;
            height = size.height;
            return true;
        }
    }
    if (daily_reward_art::namedLike(stem, "jiangli_jiangpin_")) {
        width = height = 40;
        return true;
    }
    return false;
}

} // namespace assets
