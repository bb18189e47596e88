// What the nets, prizes and chests need from the game scene beyond what its
// play session answers: the chest round's layer and steps,
// together with the few shell bridges they use (resource names by language
// and resolution, sounds, prize pop-ups). The game installs its
// implementation with the play session; until then every call does nothing,
// so the actors work on their own (and tests install fakes).
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCNode;
}

class PlaySessionServices {
public:
    virtual ~PlaySessionServices() = default;

    // The installed services, or the do-nothing ones.
    static PlaySessionServices& shared();
    // Null restores the do-nothing services. The caller keeps ownership.
    static void install(PlaySessionServices* services);

    // The chest round's layer, the parent of the chest reward nodes.
    virtual engine2d::CCNode* chestGameLayer() { return nullptr; }
    // The chest round's steps: lay out the big chests once the small one
    // has reached the centre, add the go button, start the shuffle.
    virtual void spawnBigChests() { }
    virtual void addGoButton() { }
    virtual void startChestShuffle() { }

    // Pops up a prize of exactly this many coins at a point of the running
    // game scene.
    virtual void showPrizeNumber(int /*coins*/, const engine2d::CCPoint& /*point*/) { }
    // The file to load for a resource name: with the language suffix, or
    // the high-resolution one, when the bundle holds such a file. The shell
    // installs the resolver at start-up (the framework cannot ask it);
    // without one the name is used as it is.
    virtual std::string resolveResourceName(const std::string& name);
    using ResourceNameResolver = std::string (*)(const std::string& name);
    // Null takes the installed resolver away.
    static void installResourceNameResolver(ResourceNameResolver resolver);
    // The audio engine's answer when no effect was played.
    static constexpr unsigned int kNothingPlayed = 0xFEEDBAB;
    // Plays a sound effect once; the sound id it plays under, or
    // kNothingPlayed.
    virtual unsigned int playSoundEffect(const std::string& /*file*/) { return kNothingPlayed; }
    // A bullet carrying a special shell (1 confusion, 2 enhanced) bursts at
    // a point with its cannon level.
    virtual void playShellBurst(int /*shellKind*/, const engine2d::CCPoint& /*point*/, int /*level*/) { }
};
