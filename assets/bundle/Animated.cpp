/*
 * Builds the animated sprites of the game: the fish, the weapons (nets, bullets, the laser), the
 * level-ten weapon, and the items. Each one is an AnimatedSprite holding a list of Animations, and
 * each Animation holds a list of Pictures that can be drawn. writeAnimated gathers all of them and
 * groups their pictures by texture file name, keeping one picture per name. It packs and draws
 * each texture into a PNG that is written once per device suffix, and only then writes one .sprite
 * file per sprite. That order is needed because the .sprite files take their image rectangles from
 * the packings and their collision boxes from the pictures' sizes.
 */
#include "assets/bundle/Bundle.h"

#include "assets/bundle/Shapes.h"
#include "assets/bundle/Sheets.h"
#include "assets/writers/SpriteWriter.h"

#include <cmath>
#include <map>

namespace assets {

namespace {

    // The .sprite file gives an animation only its loop flag and the image of each frame. Each
    // frame is written with a duration of 100, and the animation's index is its position in
    // AnimatedSprite::animations.
    struct Animation {
        bool loop = true;
        std::vector<Picture> frames; // one entry per frame, 100 ms each
        // With 0, writeAnimated gives the frames no collision at all. Otherwise boxesFor splits
        // 80% of the picture's width into this many equal boxes.
        int boxes = 1; // collision boxes across the width; 0 for none
        // The fraction of the picture's height that each box covers, centred vertically.
        double boxHeight = 0.6; // of the picture
    };

    // Sprites that name the same texture share one packed sheet, so their pictures must have
    // distinct names unless they really are the same picture.
    struct AnimatedSprite {
        std::string name;
        std::string texture;
        std::vector<Animation> animations;
    };

    // Rounds to the nearest whole value, with halves going away from zero. For example, -22.8
    // gives -23 and 26.5 gives 27.
    std::int16_t nearestShort(double value) { return static_cast<std::int16_t>(std::lround(value)); }

    // For example, ("croaker", "swim", 2) gives "croaker_swim_2". Names are the key that removes
    // duplicates within a texture, so two different pictures with the same name would both show
    // the first one drawn.
    std::string frameName(const std::string& sprite, const std::string& what, int index)
    {
        return sprite + "_" + what + "_" + std::to_string(index);
    }

    // Swimming (four tail positions, looping) and dying (belly-up, once).
    std::vector<Animation> fishAnimations(
        const std::string& sprite, const FishLook& look, double width, double height)
    {
        // Swim keeps the default loop, so a fish swims until it dies. Death plays once.
        Animation swim, death;
        death.loop = false;
        // Passes 0, 0.25, 0.5 and 0.75 in the first of drawFish's two trailing arguments, and 0 in
        // the second.
        for (int i = 0; i < 4; ++i) {
            swim.frames.push_back({ frameName(sprite, "swim", i), width, height,
                [look, i](cairo_t* cr, double w, double h) { drawFish(cr, look, w, h, i / 4.0, 0); } });
        }
        // Passes 1/3, 2/3 and 1 in the second trailing argument, with the first held at 0.
        for (int i = 1; i <= 3; ++i) {
            death.frames.push_back({ frameName(sprite, "death", i), width, height,
                [look, i](cairo_t* cr, double w, double h) { drawFish(cr, look, w, h, 0, i / 3.0); } });
        }
        // Long fish get more boxes, chosen by width over height. The shark (200×76) has 200 > 190,
        // so it gets 3. The croaker (34×17) has 34 > 27.2 but not > 42.5, so it gets 2. The
        // angelfish (32×34) gets 1.
        const int boxes = width > 2.5 * height ? 3 : (width > 1.6 * height ? 2 : 1);
        swim.boxes = death.boxes = boxes;
        return { swim, death };
    }

    struct FishKind {
        const char* sprite;
        const char* texture;
        double width, height;
        FishLook look;
    };

    // Built once and kept for later calls. The order of this list decides the order of the fish
    // sprites, and so where their pictures come in each texture's list.
    const std::vector<FishKind>& fishKinds()
    {
        // Several kinds share a texture: six kinds are packed together into "FishActor-Small.png".
        static const std::vector<FishKind> kinds = {
            { "smallfishactor", "FishActor-Small.png", 26, 14,
                { rgb(250, 220, 60), rgb(240, 160, 40), 0.3, 0.15 } },
            { "croaker", "FishActor-Small.png", 34, 17,
                { rgb(190, 160, 120), rgb(150, 120, 80), 0.28, 0.2, 0, true } },
            { "angelfish", "FishActor-Small.png", 32, 34,
                { rgb(90, 150, 250), rgb(250, 250, 120), 0.25, 0.5, 3 } },
            { "puffer", "FishActor-Small.png", 34, 30,
                { rgb(230, 200, 120), rgb(200, 150, 80), 0.2, 0.1, 0, true } },
            { "amphiprion", "FishActor-Small.png", 34, 20,
                { rgb(255, 120, 30), rgb(40, 20, 10), 0.26, 0.2, 2 } },
            { "bream", "FishActor-Small.png", 44, 26,
                { rgb(190, 200, 215), rgb(120, 140, 170), 0.28, 0.25 } },
            { "lantern", "FishActor-Mid.png", 62, 40,
                { rgb(40, 60, 130), rgb(30, 40, 90), 0.25, 0.2, 0, false, false, false, false, true } },
            { "progy", "FishActor-Large.png", 78, 46, { rgb(240, 120, 150), rgb(200, 80, 110), 0.27, 0.3 } },
            { "ray", "FishActor-Large.png", 110, 90,
                { rgb(110, 100, 150), rgb(70, 60, 100), 0.3, 0, 0, false, false, true } },
            { "chelonian", "FishActor-Large.png", 100, 80,
                { rgb(90, 150, 70), rgb(150, 190, 110), 0.3, 0, 0, false, false, false, true } },
            { "JadePerch", "FishActor-Large.png", 80, 40,
                { rgb(60, 200, 140), rgb(200, 255, 220), 0.28, 0.25, 4 } },
            { "goldentrout", "FishActor-Large.png", 80, 36,
                { rgb(255, 200, 40), rgb(255, 240, 150), 0.28, 0.2, 0, true } },
            { "shark", "FishActor-Shark.png", 200, 76, { rgb(110, 125, 140), rgb(80, 95, 110), 0.28, 0.45 } },
            { "gshayu", "FishActor-Shark.png", 200, 76,
                { rgb(255, 205, 50), rgb(230, 160, 20), 0.28, 0.45 } },
            { "marlins", "FishActor-Marlin.png", 180, 56,
                { rgb(40, 90, 200), rgb(30, 60, 150), 0.25, 0.5, 4, false, true } },
            { "gmarlins", "FishActor-Marlin.png", 180, 56,
                { rgb(255, 205, 50), rgb(230, 160, 20), 0.25, 0.5, 4, false, true } },
            { "grouper", "FishActor-Marlin.png", 120, 64,
                { rgb(140, 100, 60), rgb(100, 70, 40), 0.25, 0.2, 0, true } },
            { "pomfret", "butterfly.png", 56, 50, { rgb(250, 250, 250), rgb(250, 200, 30), 0.22, 0.45, 1 } },
        };
        return kinds;
    }

    // A square net of side size that plays once over four frames, passing 0, 1/3, 2/3 and 1 as
    // drawNet's last argument.
    Animation net(const std::string& name, double size, Colour colour)
    {
        Animation animation;
        animation.loop = false;
        for (int i = 0; i < 4; ++i) {
            animation.frames.push_back({ frameName(name, "net", i), size, size,
                [colour, i](cairo_t* cr, double w, double h) { drawNet(cr, colour, w, h, i / 3.0); } });
        }
        animation.boxHeight = 0.8;
        return animation;
    }

    // A looping two-frame shot, 0.6 times as wide as it is tall. drawShot's last argument is false
    // in frame 0 and true in frame 1.
    Animation bullet(const std::string& name, double size, Colour colour)
    {
        Animation animation;
        for (int i = 0; i < 2; ++i) {
            animation.frames.push_back({ frameName(name, "bullet", i), size * 0.6, size,
                [colour, i](cairo_t* cr, double w, double h) { drawShot(cr, colour, w, h, i == 1); } });
        }
        animation.boxHeight = 0.8;
        return animation;
    }

    // A one-frame animation. It is still looped or played once as asked, and it gets boxes
    // collision boxes.
    Animation single(const Picture& picture, bool loop, int boxes)
    {
        Animation animation;
        animation.loop = loop;
        animation.frames.push_back(picture);
        animation.boxes = boxes;
        return animation;
    }

    // A column 24 points wide and length points tall, over three frames that play once. The frames
    // brighten white in the middle and fade to clear at the sides. From frame 0 to frame 2, the
    // centre's opacity drops from 1 to 0.5 and the core widens from 0.12 to 0.20 of the width.
    Animation beam(const std::string& name, double length, Colour colour, int boxes)
    {
        Animation animation;
        animation.loop = false;
        for (int i = 0; i < 3; ++i) {
            animation.frames.push_back(
                { frameName(name, "beam", i), 24, length, [colour, i](cairo_t* cr, double w, double h) {
                     cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0, w, 0);
                     cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0);
                     cairo_pattern_add_color_stop_rgba(glow, 0.5, 1, 1, 1, 1 - 0.25 * i);
                     cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
                     cairo_set_source(cr, glow);
                     cairo_rectangle(cr, 0, 0, w, h);
                     cairo_fill(cr);
                     cairo_pattern_destroy(glow);
                     // A white-hot core that wavers from frame to frame.
                     setColour(cr, { 1, 1, 1, 0.9 });
                     cairo_set_line_width(cr, w * (0.12 + 0.04 * i));
                     cairo_move_to(cr, w / 2, 0);
                     // Samples the core once per beam width down its length. For the 400-point
                     // laser, that places points at y = 0, 24, up to 384.
                     for (double y = 0; y <= h; y += w) {
                         cairo_line_to(cr, w / 2 + std::sin(y / w + i * 2.1) * w * 0.08, y);
                     }
                     cairo_stroke(cr);
                 } });
        }
        animation.boxes = boxes;
        animation.boxHeight = 0.5;
        return animation;
    }

    // The weapons: nets of levels 1 to 7 grow with the level, bullets likewise;
    // special-shell nets are violet, the laser a beam.
    AnimatedSprite weapons()
    {
        // Animation indices: nets 0–6, bullets 7–13, special nets 14–20, laser 21, enhanced 22,
        // the gray net 23 and confusion 24.
        AnimatedSprite sprite { "Item-chaojiwuqi", "Item-chaojiwuqi.png", {} };
        for (int level = 1; level <= 7; ++level) {
            // Net sides grow from 60 (level 1) to 120 (level 7).
            sprite.animations.push_back(net("net" + std::to_string(level), 50 + 10 * level,
                weaponColour(level)));
        }
        for (int level = 1; level <= 7; ++level) {
            // Bullet heights grow from 18 to 30, and their widths from 10.8 to 18.
            sprite.animations.push_back(bullet("bullet" + std::to_string(level), 16 + 2 * level,
                weaponColour(level)));
        }
        for (int level = 1; level <= 7; ++level) {
            sprite.animations.push_back(
                net("special" + std::to_string(level), 50 + 10 * level, rgb(190, 80, 240)));
        }
        sprite.animations.push_back(beam("laser", 400, rgb(120, 220, 255), 1));
        // The single box of a beam would be its whole length: the hits it
        // registers are along the middle column, which is what the ray is.
        sprite.animations.back().boxes = 1;
        sprite.animations.push_back(bullet("enhanced", 28, rgb(255, 90, 40)));
        sprite.animations.push_back(net("unused", 60, rgb(128, 128, 128)));
        sprite.animations.push_back(bullet("confusion", 28, rgb(190, 80, 240)));
        return sprite;
    }

    // 25 animations, indexed as the game's shots are. Indices 0, 9 and 23 are the net and all the
    // others are the shot. Since both use fixed names, the texture and the file's image list hold
    // only six pictures: four net frames and two shot frames.
    AnimatedSprite levelTenWeapon()
    {
        AnimatedSprite sprite { "bullet10", "bullet10.png", {} };
        const Animation shot = bullet("b10", 34, rgb(255, 60, 60));
        const Animation catchNet = net("b10", 150, rgb(255, 60, 60));
        for (int index = 0; index < 25; ++index) {
            if (index == 0 || index == 9 || index == 23) {
                sprite.animations.push_back(catchNet);
            } else {
                sprite.animations.push_back(shot);
            }
        }
        return sprite;
    }

    std::vector<AnimatedSprite> items()
    {
        std::vector<AnimatedSprite> all;
        // Fakes the spin by squeezing the coin to |cos(iπ/4)| of its width. The frames give 1,
        // about 0.71, about 0 (edge-on) and about 0.71.
        Animation coin;
        for (int i = 0; i < 4; ++i) {
            const double squeeze = std::fabs(std::cos(i * M_PI / 4));
            coin.frames.push_back({ frameName("coin", "spin", i), 24, 24, [squeeze](cairo_t* cr, double w, double h) {
                                       assets::coin(cr, w / 2, h / 2, w * 0.44, palette::gold, squeeze);
                                   } });
        }
        all.push_back({ "coin", "Item-GoldStar.png", { coin } });

        // A starfish with dots along its arms.
        auto starfish = [](const std::string& name, double turn) {
            return Picture { name, 40, 40, [turn](cairo_t* cr, double w, double h) {
                                star(cr, w / 2, h / 2, w * 0.46, 5, 0.45, rgb(255, 140, 70), turn);
                                for (int arm = 0; arm < 5; ++arm) {
                                    const double a = turn - M_PI / 2 + arm * 2 * M_PI / 5;
                                    for (double along : { 0.12, 0.22, 0.32 }) {
                                        cairo_arc(cr, w / 2 + w * along * std::cos(a), h / 2 + h * along * std::sin(a),
                                            w * 0.025, 0, 2 * M_PI);
                                    }
                                }
                                setColour(cr, rgb(255, 225, 180));
                                cairo_fill(cr);
                            } };
        };
        // Four frames turned 0, π/10, 2π/10 and 3π/10, looping.
        Animation flight;
        for (int i = 0; i < 4; ++i) {
            flight.frames.push_back(starfish(frameName("ghaixing", "fly", i), i * M_PI / 10));
        }
        // Animation 1 of "ghaixing", a single still turned by 0.3, played once.
        Animation caught = single(starfish(frameName("ghaixing", "caught", 0), 0.3), false, 1);
        all.push_back({ "ghaixing", "Item-GoldStar.png", { flight, caught } });

        auto chest = [](const std::string& name, bool open) {
            return Picture { name, 60, 50, [open](cairo_t* cr, double w, double h) {
                                assets::chest(cr, 0, 0, w, h, palette::gold, open ? 1 : 0);
                            } };
        };
        // Animations: 0 closed (looping), 1 open (once), 2 dropped (looping). Closed and dropped
        // are drawn the same, but their names differ, so both are packed.
        all.push_back({ "chest", "Item-Chest.png",
            { single(chest("chest_closed", false), true, 1), single(chest("chest_open", true), false, 1),
                single(chest("chest_dropped", false), true, 1) } });

        all.push_back({ "nihongdeng", "SmallItem.png",
            { single({ "nihongdeng_0", 36, 36,
                         [](cairo_t* cr, double w, double h) {
                             // The big prize: a glowing pearl in an open shell.
                             glow(cr, w / 2, h * 0.45, w * 0.5, { 1, 0.6, 0.9, 0.7 });
                             fan(cr, w / 2, h * 0.92, w * 0.95, rgb(255, 150, 200));
                             cairo_arc(cr, w / 2, h * 0.55, w * 0.2, 0, 2 * M_PI);
                             paint(cr, rgb(250, 240, 255), h * 0.35, h * 0.75, w * 0.03);
                             cairo_arc(cr, w * 0.45, h * 0.5, w * 0.06, 0, 2 * M_PI);
                             setColour(cr, palette::white);
                             cairo_fill(cr);
                         } },
                true, 1) } });
        // Animations 0–6 are plain nets of sides 46 to 82, on the same texture as the pearl.
        AnimatedSprite plainNets { "bullet", "SmallItem.png", {} };
        for (int level = 1; level <= 7; ++level) {
            plainNets.animations.push_back(
                net("smallnet" + std::to_string(level), 40 + 6 * level, rgb(220, 220, 255)));
        }
        all.push_back(plainNets);

        // beam sets loop to false and boxes to 0, so the bolt loops only because of the next line
        // and has no collision.
        Animation bolt = beam("bolt", 356, rgb(160, 200, 255), 0);
        bolt.loop = true;
        all.push_back({ "weapon_lightning_effect3_12", "weapon_lightning_effect3_12.png", { bolt } });
        Animation burst;
        burst.loop = false;
        for (int i = 0; i < 4; ++i) {
            // Four frames in which the flash grows and fades (alpha from 0.95 down to 0.5), and
            // the six bolts move outward and turn by 0.3 radians a frame.
            burst.frames.push_back({ frameName("levin", "burst", i), 120, 120, [i](cairo_t* cr, double w, double h) {
                // The storm's blast: a white flash spreading into forked bolts.
                glow(cr, w / 2, h / 2, w * (0.25 + 0.08 * i), { 0.75, 0.9, 1, 0.95 - 0.15 * i });
                for (int bolt = 0; bolt < 6; ++bolt) {
                    cairo_save(cr);
                    cairo_translate(cr, w / 2, h / 2);
                    cairo_rotate(cr, bolt * M_PI / 3 + i * 0.3);
                    lightning(cr, 0, -h * (0.15 + 0.06 * i), h * 0.22, rgb(200, 230, 255));
                    cairo_restore(cr);
                }
            } });
        }
        // The blast has no collision boxes, so its frames keep only the marker points.
        burst.boxes = 0;
        all.push_back({ "Levin_explosion", "Levin_explosion.png", { burst } });
        all.push_back({ "weapon_harpoon", "weapon_harpoon.png",
            { single({ "harpoon_0.png", 16, 60,
                         [](cairo_t* cr, double w, double h) {
                             cairo_rectangle(cr, w * 0.4, h * 0.2, w * 0.2, h * 0.78);
                             paint(cr, rgb(150, 100, 60), h * 0.2, h, w * 0.06);
                             cairo_move_to(cr, w / 2, 0);
                             cairo_line_to(cr, w * 0.95, h * 0.28);
                             cairo_line_to(cr, w * 0.6, h * 0.22);
                             cairo_line_to(cr, w * 0.4, h * 0.22);
                             cairo_line_to(cr, w * 0.05, h * 0.28);
                             cairo_close_path(cr);
                             paint(cr, palette::silver, 0, h * 0.28, w * 0.06);
                         } },
                true, 1) } });
        // The same one-frame swirl is used for all three animations below, so it is packed and
        // listed as one image.
        const Animation swirl = single({ "xuanwo_0", 80, 80,
                                            [](cairo_t* cr, double w, double h) {
                                                // A whirlpool: arms of foam turning in to the middle.
                                                glow(cr, w / 2, h / 2, w / 2, { 0.3, 0.7, 0.95, 0.6 });
                                                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                                                for (int arm = 0; arm < 3; ++arm) {
                                                    // t runs from 0 to 0.98 in steps of 0.02, which
                                                    // gives 50 points per arm. Each arm winds 4t radians
                                                    // while its radius grows with t, and is stroked on
                                                    // its own path.
                                                    for (double t = 0; t < 1; t += 0.02) {
                                                        const double a = arm * 2 * M_PI / 3 + t * 4;
                                                        cairo_line_to(cr, w / 2 + w * 0.45 * t * std::cos(a),
                                                            h / 2 + h * 0.45 * t * std::sin(a));
                                                    }
                                                    setColour(cr, { 0.9, 1, 1, 0.85 });
                                                    cairo_set_line_width(cr, w * 0.05);
                                                    cairo_stroke(cr);
                                                }
                                            } },
            true, 1);
        all.push_back({ "xuanwo-hd", "xuanwo.png", { swirl, swirl, swirl } });
        return all;
    }

    // Boxes span the middle 80% of the width around the sprite's origin. For example, the shark
    // (200×76, 3 boxes, 0.6): h = 45.6 and each box is 53.33 wide. The bounds become (-80, -23,
    // 160, 46) and the boxes start at x = -80, -27 and 27, each 53 wide and 46 tall.
    SpriteCollision boxesFor(double width, double height, int boxes, double boxHeight)
    {
        SpriteCollision collision;
        const double boxWidth = width * 0.8 / boxes, h = height * boxHeight;
        collision.bounds = { nearestShort(-width * 0.4), nearestShort(-h / 2), nearestShort(width * 0.8),
            nearestShort(h) };
        for (int i = 0; i < boxes; ++i) {
            collision.rects.push_back({ nearestShort(-width * 0.4 + i * boxWidth), nearestShort(-h / 2),
                nearestShort(boxWidth), nearestShort(h) });
        }
        return collision;
    }

} // namespace

// Fish come first in fishKinds order, then the weapons, then the level-ten weapon, then the items.
// The order only sets which picture is kept first under a repeated name and the order of pictures
// in each texture.
void writeAnimated(Output& out)
{
    std::vector<AnimatedSprite> sprites;
    for (const FishKind& kind : fishKinds()) {
        AnimatedSprite sprite { kind.sprite, kind.texture,
            fishAnimations(kind.sprite, kind.look, kind.width, kind.height) };
        // The puffer's extra animations get indices 2, 3 and 4, after swim and death.
        if (std::string(kind.sprite) == "puffer") {
            // Inflating (2), puffed (3) and deflating (4), drawn rounder.
            FishLook round = kind.look;
            Animation inflate, puffed, deflate;
            inflate.loop = deflate.loop = false;
            for (int i = 0; i < 3; ++i) {
                // The sizes grow by 1.2, 1.4 and 1.6 times, and the height is stretched another
                // 1.2 times, so the fish gets rounder as it inflates.
                const double grow = 1 + 0.2 * (i + 1);
                Picture picture { frameName("puffer", "inflate", i), kind.width * grow,
                    kind.height * grow * 1.2,
                    [round](cairo_t* cr, double w, double h) { drawFish(cr, round, w, h, 0.25, 0); } };
                inflate.frames.push_back(picture);
                // Inserting each picture at the front makes deflate play inflate's frames in
                // reverse. Because the names are the same, no new pictures are packed.
                deflate.frames.insert(deflate.frames.begin(), picture);
            }
            // The puffed still is the largest frame of inflate.
            puffed.frames.push_back(inflate.frames.back());
            sprite.animations.push_back(inflate);
            sprite.animations.push_back(puffed);
            sprite.animations.push_back(deflate);
        }
        sprites.push_back(sprite);
    }
    sprites.push_back(weapons());
    sprites.push_back(levelTenWeapon());
    for (const AnimatedSprite& item : items()) {
        sprites.push_back(item);
    }

    // One texture per batch, each picture once, in the order first met.
    std::map<std::string, std::vector<Picture>> textures;
    // For each texture, maps a picture's name to its index in textures[texture]. The same index
    // later finds its place in the packing.
    std::map<std::string, std::map<std::string, std::size_t>> indexOf;
    for (const AnimatedSprite& sprite : sprites) {
        for (const Animation& animation : sprite.animations) {
            for (const Picture& picture : animation.frames) {
                auto& index = indexOf[sprite.texture];
                // emplace fails when the name is already there, so the first picture with a given
                // name is the one drawn, and later ones are skipped.
                if (index.emplace(picture.name, textures[sprite.texture].size()).second) {
                    textures[sprite.texture].push_back(picture);
                }
            }
        }
    }
    // Kept after the loop because the sprite files below look up each picture's packed place here.
    std::map<std::string, Packing> packings;
    for (const auto& [texture, pictures] : textures) {
        for (const Picture& picture : pictures) {
            // One picture that cannot be drawn stops the whole write. Textures earlier in the
            // map's alphabetical order have already been written, and no .sprite file is written.
            if (!drawable(out, picture)) {
                return;
            }
        }
        // The sheet is kept under the texture's name without its extension, for example "xuanwo"
        // for "xuanwo.png".
        out.keepSheet(texture.substr(0, texture.rfind('.')), pictures);
        packings[texture] = pack(pictures, 1024);
        // The animation files measure the texture in points, so the tablet's
        // art keeps the phone's points.
        const std::vector<std::uint8_t> png = drawPacked(pictures, packings[texture], 2);
        // The same PNG is written once under each device suffix.
        for (const char* suffix : kDeviceSuffixes) {
            out.write(withSuffix(texture, suffix), png);
        }
    }

    for (const AnimatedSprite& sprite : sprites) {
        SpriteFile file;
        // Picture name to index in this file's image list. A picture used by several frames or
        // animations, such as the swirl or the level-ten shot, is listed once.
        std::map<std::string, std::int16_t> imageOf;
        for (const Animation& animation : sprite.animations) {
            SpriteAnimation entries;
            entries.loop = animation.loop;
            for (const Picture& picture : animation.frames) {
                auto [found, added]
                    = imageOf.emplace(picture.name, static_cast<std::int16_t>(file.images.size()));
                if (added) {
                    // indexOf gives the picture's position in the texture's list, which is also
                    // its index in the packing's places.
                    const Placed& place
                        = packings[sprite.texture].places[indexOf[sprite.texture][picture.name]];
                    file.images.push_back({ nearestShort(place.x), nearestShort(place.y),
                        nearestShort(place.width), nearestShort(place.height) });
                }
                SpriteFrame frame;
                // found points at the new entry or at the existing one, so a frame always refers
                // to the image of its picture.
                frame.parts.push_back(SpritePart { found->second });
                if (animation.boxes > 0) {
                    frame.collision
                        = boxesFor(picture.width, picture.height, animation.boxes, animation.boxHeight);
                }
                // Marker points where coins and drops come out: along the body.
                frame.points
                    = { { nearestShort(-picture.width * 0.2), 0 }, { nearestShort(picture.width * 0.2), 0 } };
                // Frame indices are global within the file, so each animation's entries point at
                // frames numbered after those of earlier animations.
                entries.entries.push_back({ static_cast<std::int16_t>(file.frames.size()), 100 });
                file.frames.push_back(frame);
            }
            file.animations.push_back(entries);
        }
        // Written under the sprite's name, not its texture's name, so sprites that share a sheet
        // each get their own .sprite file.
        out.write(sprite.name + ".sprite", encodeSprite(file));
    }
}

} // namespace assets
