// The lightning storm, weapon level 9. A tap starts a 2 s charge; then one
// bolt flies toward the tapped point, grows as it goes and explodes there
// (or at the screen's edge), catching the fish near it. 2 s after the throw
// the finish check runs, while the explosion still lasts.
#pragma once

#include "framework/PlaySessionServices.h"
#include "game/weapons/WeaponSpecialBase.h"

class WeaponSpecialLevinStormBase : public WeaponSpecialBase {
public:
    static constexpr int kChargeEffectTag = 7878;
    static constexpr int kEffectZ = 100;
    static constexpr int kBoltZ = 200;
    static constexpr float kChargeSeconds = 2.0f;
    static constexpr float kFinishSeconds = 2.0f;

    WeaponSpecialLevinStormBase() = default;
    // The storm's frames leave the cache; the timers stop.
    ~WeaponSpecialLevinStormBase() override;

    // The storm's frames, level 9, its idle glow and selector; false when a
    // frame or an arrow's picture is missing.
    bool initSpecial(const engine2d::CCPoint& position, int charge, int shotCost) override;
    // Starts the charge toward the target; a tap while charging or firing
    // is ignored.
    void fire(const engine2d::CCPoint& target) override;

    void showIdleEffect();
    void showChargeEffect();
    void onChargeComplete(float dt);
    // The bolt toward the target, in play only; the finish check follows
    // either way.
    void shootStorm(const engine2d::CCPoint& target);

    bool isCharged() const { return m_charged; }
    engine2d::CCPoint getTarget() const { return m_target; }
    // The sound id the effect player gave the throw's sound.
    unsigned int getShootingSoundId() const { return m_shootingSoundId; }

private:
    // A looping glow of the frames "<prefix>1.png" to "<prefix>5.png" on the
    // weapon's sprite; null when its frames are missing.
    engine2d::CCSprite* addGlow(const char* prefix, int tag);

    engine2d::CCPoint m_target;
    bool m_charged = false;
    unsigned int m_shootingSoundId = PlaySessionServices::kNothingPlayed;
};
