// The game-side fish: each frame it follows its formation's track or swims
// freely, a plain bullet scares it for a while (a puffer inflates), a net
// that touches it makes it roll its own catch, and a caught fish pays its
// coins out as flying coin prizes once its death animation has ended. The
// sixteen fish kinds derive from it and only say which they are.
#pragma once

#include "game/fish/BaseFishActorBase.h"

// What a fish kind is: its sprite data and sheet, its index into the game
// settings' per-kind lists, its size class and its class identifier.
struct FishKind {
    const char* spriteName;
    const char* sheet;
    int kindIndex;
    int sizeClass;
    int id;
};

class BaseFishActor : public BaseFishActorBase {
public:
    // Seconds a plain bullet's hit scares a fish.
    static constexpr float kScareTime = 3.0f;
    // The class identifiers the rules single out.
    static constexpr int kSharkId = 1;
    static constexpr int kPufferId = 6;

    void update(float dt) override;
    bool init(const std::string& definitionName) override;
    bool initWithName(const std::string& spriteName, const std::string& sheet) override;
    // The coins of the catch fly from the fish's marker points to the
    // owner's coin counter and are credited to the owner's scene.
    void awardCatch(bool showEffects) override;
    void onDeathAnimationEnd() override;
    // A bullet the play session found on the fish: a plain bullet opens its
    // net here and scares the fish; a laser, a lightning bolt or a harpoon
    // kills it for the bullet's seat (a bolt that has not yet exploded
    // explodes on most kinds and passes the small ones); a swirl draws it
    // into a spiral. True when the fish was taken.
    bool hitByBullet(BaseActorBase* bullet) override;
    // The tutorial's hits: any bullet opens a plain net (a laser or a bolt
    // also kills the fish); a net takes the fish only when the flag says
    // so, and never an inflated puffer. True when the hit was used.
    bool hitByActor(bool flag, BaseActorBase* actor) override;
    void drift(float dt) override;

    // The touch of a bullet or net that the session found: a bullet is
    // handed to hitByBullet, a net makes the fish roll its catch.
    virtual bool collidesWith(BaseActorBase* actor);
    // False for the fish's own poison net; else the fish's own catch roll.
    // A confusion-shell net poisons a fish it fails to catch.
    virtual bool tryNetCatch(FishNetActorBase* net);
    // The swim of a fish outside the formation waves: the spiral of a
    // drifting fish, the scare timer, then the path's pattern.
    virtual void freeSwim(float dt);
    // A plain bullet's scare: a puffer outside the formation phase inflates;
    // a scared fish stays scared (the timer does not restart).
    void scare();

protected:
    // The credit of a fish a bullet took for the seat: the main player's
    // score (with experience and laser charge when asked), the chest burst
    // and level-up when asked, the shark rule and the tally; the two-player
    // seats their score and tally.
    void creditBulletCatch(int seat, bool chestAndLevel, bool experience);

    // A kind's init: the definition name, the sprite, then the kind's values.
    bool initKind(const std::string& definitionName, const FishKind& kind);
};
