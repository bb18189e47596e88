// The pictures of the bundle, drawn in phone points: fish by kind, and the
// interface pictures (buttons, panels, icons, captions) from their names.
#pragma once

#include "assets/bundle/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace assets {

using Drawing = std::function<void(cairo_t*, double width, double height)>;

struct Picture {
    std::string name;
    double width = 0, height = 0; // phone points
    Drawing draw;
    std::string text {}; // the words printed on it, if any
    // Tablet points when the tablet's picture is not the phone's doubled:
    // screen-filling art is drawn at each device's own screen.
    double tabletWidth = 0, tabletHeight = 0;
};

struct FishLook {
    Colour body;
    Colour fin;
    double tailSize = 0.3; // of the length
    double finHeight = 0.2;
    int stripes = 0;
    bool spots = false;
    bool sword = false; // a long bill at the nose
    bool diamond = false; // a ray's body
    bool shell = false; // a turtle's shell and flippers
    bool lure = false; // a glowing lure above the head
};

// One fish facing left, as the game expects of a fish that is not turned;
// `phase` (0..1) swings the tail, `dying` (0..1) turns it belly-up and fades it.
void drawFish(cairo_t* cr, const FishLook& look, double width, double height, double phase, double dying);

// The colour of a weapon level (1 to 7, 10).
Colour weaponColour(int level);
// A cannon of the level pointing up, its turret low in the picture; firing
// pulls the barrels back under a muzzle flash. The laser cannon has a crystal barrel.
void drawCannon(cairo_t* cr, int level, double width, double height, bool firing, bool laser);
// A finned shell flying up.
void drawShot(cairo_t* cr, const Colour& colour, double width, double height, bool bright);
// A net with its catch ring, spread from 0 (thrown) to 1 (open).
void drawNet(cairo_t* cr, const Colour& colour, double width, double height, double open);

// The screens of the device profiles, in points.
constexpr double kPhoneScreenWidth = 480, kPhoneScreenHeight = 320;
constexpr double kTabletScreenWidth = 1024, kTabletScreenHeight = 768;

// A picture that fills the screen on the phone and on the tablet alike; the
// drawing is given each device's own screen size.
Picture screenPicture(const std::string& name, Drawing draw);
// The sea of a stage (1 to 3), sharp or blurred for the pause screen.
Picture seaPicture(const std::string& name, int stage, bool blurred);
// Open water over a bare floor: the menus' backdrop.
void drawOpenWater(cairo_t* cr, double width, double height);

// An interface picture drawn by its name's family (buttons, boards,
// lettering, icons, effect frames); the words are the family's unless some
// are given. A name no family covers comes back without a drawing.
Picture interfacePicture(const std::string& name, double width, double height, const std::string& text = {});
// The phone size given to an interface picture of that name.
void interfaceSize(const std::string& name, double& width, double& height);

// The achievement cards and medals, the player info panel and the banner
// tip (AchievementArt.cpp): the drawing of a picture by its plain stem, or
// none, and its phone size.
Drawing achievementArt(const std::string& stem);
bool achievementArtSize(const std::string& stem, double& width, double& height);

// The daily-reward board's pictures (DailyRewardArt.cpp): the drawing of a
// picture by its plain stem, or none, with its words (the given ones, else
// filled with its own); and its phone size.
Drawing dailyRewardArt(const std::string& stem, std::string& words);
bool dailyRewardArtSize(const std::string& stem, double& width, double& height);

// The words in the language of a resource suffix ("_cn", "_tr", "_jp");
// empty when there is no translation.
std::string translatedCaption(const std::string& text, const std::string& language);

} // namespace assets
