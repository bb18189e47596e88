/*
 * Makes each particle effect of the bundle: a description file plus the small white texture it
 * tints. effects() lists every file name with its style and colour, including one trail and one
 * net per cannon level. describe() turns the style into emitter settings. particlePicture() draws
 * the texture for that style. writeParticles() writes each texture first and then the description
 * that names it.
 */
#include "assets/bundle/Bundle.h"

#include "assets/bundle/Sheets.h"
#include "assets/writers/ParticleWriter.h"

#include <cmath>

namespace assets {

namespace {

    // What an effect does, which sets its emitter and its particle's shape.
    enum class Style {
        Trail, // behind a moving bullet or coin; the code moves, turns and stops it
        Burst, // a one-shot spray that ends by itself
        Glow, // a steady shimmer around a spot until the code removes it
        Bubbles, // slow rising bubbles
        Swirl, // particles circling a centre (radius mode)
    };

    struct Effect {
        const char* name;
        Style style;
        ParticleColor colour;
    };

    // Colours are red, green, blue and alpha, each from 0 to 1.
    const ParticleColor kGold { 1, 0.82f, 0.25f, 1 };
    const ParticleColor kWhite { 1, 1, 1, 1 };
    const ParticleColor kGreen { 0.45f, 1, 0.35f, 1 };
    const ParticleColor kBlue { 0.45f, 0.75f, 1, 1 };
    const ParticleColor kPink { 1, 0.5f, 0.8f, 1 };
    const ParticleColor kPurple { 0.75f, 0.5f, 1, 1 };
    const ParticleColor kRed { 1, 0.4f, 0.3f, 1 };

    // The cannon levels' colours, from cool to hot, for trails and nets.
    ParticleColor levelColour(int level)
    {
        const ParticleColor colours[]
            = { kBlue, kGreen, { 0.9f, 1, 0.4f, 1 }, kGold, { 1, 0.6f, 0.2f, 1 }, kRed, kPink };
        // Levels 1 to 7 pick entries 0 to 6; for example, level 3 gives (3 - 1) % 7 = 2, the
        // yellow-green. Level 10 is purple instead. Only the levels listed in effects() are
        // passed.
        return level == 10 ? kPurple : colours[(level - 1) % 7];
    }

    std::vector<Effect> effects()
    {
        std::vector<Effect> list = {
            { "kaibaoxiang01.plist", Style::Burst, kGold },
            { "kaibaoxiang02.plist", Style::Burst, kWhite },
            { "goldlizi.plist", Style::Trail, kGold },
            { "bianbaoxiangl03.plist", Style::Burst, kGold },
            { "lizi_fish_zhongdu.plist", Style::Bubbles, kGreen },
            { "JadePerchParticles.plist", Style::Glow, kGreen },
            { "gemParticles.plist", Style::Glow, kPink },
            { "lizi_nengliang_01.plist", Style::Swirl, kBlue },
            { "huanpao02.plist", Style::Burst, kWhite },
            { "lizi_Tzidan01_01.plist", Style::Burst, kRed },
            { "lizi_Tzidan01_02.plist", Style::Trail, kRed },
            { "lizi_Tzidan02_01.plist", Style::Burst, kGreen },
            { "lizi_Tzidan02_02.plist", Style::Trail, kGreen },
            { "lizi_lihua_01.plist", Style::Burst, kBlue },
            { "lizi_lihua_02.plist", Style::Burst, kGold },
            { "addCoin.plist", Style::Burst, kGold },
            { "lizi_exp.plist", Style::Burst, kBlue },
            { "lizi_shop.plist", Style::Glow, kGold },
            { "lizhi_shanguang.plist", Style::Glow, kWhite },
            { "lizhi_qipao.plist", Style::Bubbles, kBlue },
            { "lizi_kuangheng.plist", Style::Glow, kGold },
            { "lizi_kuangshu.plist", Style::Glow, kGold },
            { "lizi_loading.plist", Style::Swirl, kGold },
        };
        // kTrails, kNets and levels are parallel: the i-th trail and the i-th net both take the
        // colour of levels[i], so the last pair gets level 10's purple.
        static const char* const kTrails[] = { "lizi_zidan_01.plist", "lizi_zidan_02.plist",
            "lizi_zidan_03.plist", "lizi_zidan_04.plist", "lizi_zidan_05.plist", "lizi_zidan_06.plist",
            "lizi_zidan_07.plist", "lizi_zidan_010.plist" };
        static const char* const kNets[] = { "lizi_weapon_01.plist", "lizi_weapon_02.plist",
            "lizi_weapon_03.plist", "lizi_weapon_04.plist", "lizi_weapon_05.plist", "lizi_weapon_06.plist",
            "lizi_weapon_07.plist", "lizi_weapon_010.plist" };
        const int levels[] = { 1, 2, 3, 4, 5, 6, 7, 10 };
        // Each level adds its trail and then its net, so the list grows from 23 fixed effects to
        // 39.
        for (int i = 0; i < 8; ++i) {
            list.push_back({ kTrails[i], Style::Trail, levelColour(levels[i]) });
            list.push_back({ kNets[i], Style::Burst, levelColour(levels[i]) });
        }
        return list;
    }

    ParticleDescription describe(const Effect& effect)
    {
        ParticleDescription d;
        d.startColor = effect.colour;
        // The start colour varies by up to 0.1 in red, green and blue but never in alpha.
        d.startColorVariance = { 0.1f, 0.1f, 0.1f, 0 };
        d.finishColor = effect.colour;
        // The same hue ends fully transparent, so every particle fades out over its life.
        d.finishColor.a = 0;
        // Additive: the sea behind brightens where particles gather.
        d.blendFuncSource = 770; // GL_SRC_ALPHA
        d.blendFuncDestination = 1; // GL_ONE
        // Every style keeps the additive blend set above except Bubbles, which replaces the
        // destination factor.
        switch (effect.style) {
        case Style::Trail:
            // The code turns the emitter with the flight every frame; the
            // particles stream backwards from the nose.
            d.maxParticles = 40;
            d.angle = 270;
            // The particles leave within 12 degrees either side of the set angle.
            d.angleVariance = 12;
            d.speed = 60;
            d.speedVariance = 15;
            // At 60 points a second for about 0.45 s, a particle travels roughly 27 points, which
            // sets the trail's length.
            d.particleLifespan = 0.45f;
            d.particleLifespanVariance = 0.1f;
            d.startParticleSize = 14;
            d.startParticleSizeVariance = 4;
            d.finishParticleSize = 3;
            break;
        case Style::Burst:
            d.maxParticles = 70;
            // A finite duration stops emission after a quarter second; this is what lets a burst
            // end by itself. The other styles leave duration unset.
            d.duration = 0.25f;
            // A variance of 180 degrees around the angle covers every direction, so the spray is
            // round.
            d.angleVariance = 180;
            d.speed = 130;
            d.speedVariance = 40;
            d.particleLifespan = 0.6f;
            d.particleLifespanVariance = 0.2f;
            d.startParticleSize = 18;
            d.startParticleSizeVariance = 6;
            d.finishParticleSize = 4;
            // A negative y gravity pulls the spray downward during its 0.6 s life.
            d.gravityy = -60;
            d.rotationEnd = 180;
            d.rotationEndVariance = 90;
            break;
        case Style::Glow:
            d.maxParticles = 30;
            d.angleVariance = 180;
            d.speed = 12;
            d.speedVariance = 6;
            // Births are spread up to 20 points either side of the emitter, over a 40 by 40 area.
            d.sourcePositionVariancex = 20;
            d.sourcePositionVariancey = 20;
            d.particleLifespan = 1.2f;
            d.particleLifespanVariance = 0.4f;
            d.startParticleSize = 16;
            d.startParticleSizeVariance = 6;
            d.finishParticleSize = 6;
            break;
        case Style::Bubbles:
            d.maxParticles = 25;
            d.angleVariance = 20;
            d.speed = 40;
            d.speedVariance = 10;
            // Bubbles vary only in x, so they start along a line about 50 points wide.
            d.sourcePositionVariancex = 25;
            d.particleLifespan = 1.5f;
            d.particleLifespanVariance = 0.5f;
            d.startParticleSize = 10;
            d.startParticleSizeVariance = 5;
            // The finish size is larger than the start size, so each bubble grows from about 10 to
            // 14.
            d.finishParticleSize = 14;
            d.blendFuncDestination = 771; // GL_ONE_MINUS_SRC_ALPHA: bubbles stay see-through
            break;
        case Style::Swirl:
            // Type 1 is radius mode: the radius and rotation settings below move the particles
            // instead of speed. They start about 40 ± 6 points from the centre and close in to 4.
            // At 180 degrees a second over a 1 s life, that is about half a turn.
            d.emitterType = 1;
            d.maxParticles = 40;
            d.angleVariance = 180;
            d.maxRadius = 40;
            d.maxRadiusVariance = 6;
            d.minRadius = 4;
            d.rotatePerSecond = 180;
            d.rotatePerSecondVariance = 30;
            d.particleLifespan = 1;
            d.particleLifespanVariance = 0.3f;
            d.startParticleSize = 12;
            d.startParticleSizeVariance = 4;
            d.finishParticleSize = 4;
            break;
        }
        return d;
    }

    // The particle: a soft white dot (bubbles a ring, bursts a four-pointed
    // star) that the description tints.
    Picture particlePicture(const std::string& name, Style style)
    {
        // Every texture is 16 by 16, so r below is 8.
        Picture picture { name, 16, 16, {} };
        picture.draw = [style](cairo_t* cr, double w, double h) {
            const double r = w / 2;
            if (style == Style::Bubbles) {
                // The ring's radius is 0.8r = 6.4 with a stroke of 0.18r ≈ 1.4. Fill-preserve
                // keeps the path, so the same circle gets a faint fill and a brighter outline.
                cairo_arc(cr, r, h / 2, r * 0.8, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
                cairo_fill_preserve(cr);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                cairo_set_line_width(cr, r * 0.18);
                cairo_stroke(cr);
                // A small highlight dot sits up and to the left of the centre.
                cairo_arc(cr, r * 0.7, h * 0.35, r * 0.18, 0, 2 * M_PI);
                cairo_fill(cr);
                return;
            }
            // A radial gradient from the centre to radius r: opaque white, 0.7 alpha at 35% of the
            // radius, and clear at the edge.
            cairo_pattern_t* glow = cairo_pattern_create_radial(r, h / 2, 0, r, h / 2, r);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 1, 1, 0.7);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
            cairo_set_source(cr, glow);
            cairo_paint(cr);
            // cairo_set_source keeps its own reference, so the pattern can be released right after
            // painting.
            cairo_pattern_destroy(glow);
            if (style == Style::Burst) {
                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                // Four spikes at 0, 90, 180 and 270 degrees. Each is a triangle from its tip at r
                // to two points 0.2r (1.6 pixels) from the centre, 45 degrees either side. All
                // four are filled together after the loop.
                for (int i = 0; i < 4; ++i) {
                    const double a = i * M_PI / 2;
                    cairo_move_to(cr, r + std::cos(a) * r, h / 2 + std::sin(a) * r);
                    cairo_line_to(
                        cr, r + std::cos(a + M_PI / 4) * r * 0.2, h / 2 + std::sin(a + M_PI / 4) * r * 0.2);
                    cairo_line_to(
                        cr, r + std::cos(a - M_PI / 4) * r * 0.2, h / 2 + std::sin(a - M_PI / 4) * r * 0.2);
                    cairo_close_path(cr);
                }
                cairo_fill(cr);
            }
        };
        return picture;
    }

} // namespace

void writeParticles(Output& out)
{
    for (const Effect& effect : effects()) {
        // The stem drops the extension; for example, "lizi_exp.plist" becomes "lizi_exp".
        const std::string stem = std::string(effect.name).substr(0, std::string(effect.name).rfind('.'));
        // Every description names its own texture: descriptions that share
        // one would share the first one's picture in the texture cache.
        ParticleDescription description = describe(effect);
        // For example, this gives "particle_lizi_exp.png", unique because each effect name is
        // different.
        description.textureFileName = "particle_" + stem + ".png";
        // The texture is written before the description that refers to it.
        writeImage(out, particlePicture(description.textureFileName, effect.style), 1);
        // If an earlier write failed, Output skips this write and every later one.
        out.write(effect.name, particleDescriptionXml(description));
    }
}

} // namespace assets
