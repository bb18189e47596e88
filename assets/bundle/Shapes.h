// The drawing vocabulary of every picture that is not a fish: flat cartoon
// shapes filled top to bottom from a light to a dark shade and ringed with a
// dark outline, the way the fish are lit. Sizes are in the caller's units;
// every helper leaves the context's state as it found it.
#pragma once

#include "assets/bundle/Canvas.h"

#include <string>

namespace assets {

Colour rgb(int r, int g, int b);
Colour mix(const Colour& a, const Colour& b, double t);

// The palette the art shares: water, sand, metals, prizes.
namespace palette {
    inline const Colour gold { 1.0, 0.80, 0.18, 1 };
    inline const Colour silver { 0.80, 0.84, 0.90, 1 };
    inline const Colour copper { 0.85, 0.50, 0.25, 1 };
    inline const Colour sea { 0.16, 0.55, 0.85, 1 };
    inline const Colour deep { 0.05, 0.18, 0.40, 1 };
    inline const Colour coral { 1.0, 0.45, 0.40, 1 };
    inline const Colour leaf { 0.35, 0.75, 0.30, 1 };
    inline const Colour violet { 0.62, 0.35, 0.90, 1 };
    inline const Colour ink { 0.06, 0.09, 0.18, 1 };
    inline const Colour white { 1, 1, 1, 1 };
} // namespace palette

// Fills the current path with the colour's light-to-dark gradient over
// [top, bottom] and strokes it with the colour's dark outline; the path is
// used up. An outline of 0 leaves it unstroked.
void paint(cairo_t* cr, const Colour& colour, double top, double bottom, double outline);
// A white gloss over the upper part of the current path, which is kept.
void gloss(cairo_t* cr, double top, double bottom, double strength = 0.35);
// A soft round light fading out from the centre.
void glow(cairo_t* cr, double cx, double cy, double radius, const Colour& colour);

// A rounded board: dark rim, face in the colour, a lighter inner edge.
void panel(cairo_t* cr, double x, double y, double w, double h, const Colour& colour);
// A rounded push button filling the rectangle; pressed ones sit lower and darker.
void button(cairo_t* cr, double x, double y, double w, double h, const Colour& colour, bool pressed);

void coin(cairo_t* cr, double cx, double cy, double r, const Colour& metal, double squeeze = 1);
void gem(cairo_t* cr, double cx, double cy, double r, const Colour& colour);
void star(cairo_t* cr, double cx, double cy, double r, int points, double inner, const Colour& colour,
    double turn = 0);
void chest(cairo_t* cr, double x, double y, double w, double h, const Colour& trim, double open);
void padlock(cairo_t* cr, double cx, double cy, double size, const Colour& colour, bool open = false);
void bubble(cairo_t* cr, double cx, double cy, double r);
// A scallop shell or fan coral standing on (x, y).
void fan(cairo_t* cr, double x, double y, double size, const Colour& colour);
void lightning(cairo_t* cr, double cx, double cy, double size, const Colour& colour);
// A small fish silhouette in the fish art's manner, facing right.
void fishIcon(cairo_t* cr, double cx, double cy, double length, const Colour& colour);

// The pictograms of the buttons and icons.
enum class Icon {
    Pause, Play, Next, Close, Check, Left, Right, Up, Music, Sound, Camera, Cart, Gear, Help, Trophy, Podium,
    Gift, Mail, Share, Bird, Book, Clock, Lock, Unlock, Lightning, Shell, Laser, Fish, Star, Gem, Coin,
    Chest, Heart, Plus, Minus, Map, Person, Cd, Notice,
};
// The pictogram centred on (cx, cy) within a square of the size.
void icon(cairo_t* cr, Icon icon, double cx, double cy, double size, const Colour& colour);

// Display lettering: bold, filled light-to-dark in the colour, with a dark
// outline and a soft shadow, centred on (x, y) and shrunk to fit the width.
// Chinese and Japanese in a face that has their glyphs.
void words(cairo_t* cr, const std::string& text, double x, double y, double maxWidth, double size,
    const Colour& colour);

// A fixed pseudo-random sequence, so scattered details land in the same
// places on every run.
class Scatter {
public:
    explicit Scatter(unsigned seed)
        : m_state(seed * 2654435761u + 1)
    {
    }
    // A value in [low, high).
    double next(double low = 0, double high = 1);

private:
    unsigned m_state;
};

} // namespace assets
