// The lightning storm's bolt: it grows from the cannon toward its target and
// explodes where the next step would take it farther from the target (or at
// the edge of the screen). Exploded, it catches every fish near it on each
// frame of the play session until it goes two seconds later; never a
// starfish.
#pragma once

#include "framework/PlaySessionServices.h"
#include "game/weapons/BulletActor.h"

namespace engine2d {
class CCSpriteBatchNode;
}

class QNSprite;

class LevinStormBulletActor : public BulletActor {
public:
    // The bolt picture's length at scale 1.
    static constexpr float kBoltLength = 356.0f;
    static constexpr float kExplosionSeconds = 2.0f;

    LevinStormBulletActor() = default;
    ~LevinStormBulletActor() override;

    bool init(const std::string& definitionName) override;
    void update(float dt) override;
    void activate() override;
    void deactivate() override;
    // Exploded, alive both, not a starfish, and within the blast radius.
    bool collidesWith(BaseActorBase* other) override;
    int getBulletKind() override { return kStormBullet; }
    void onHitFish() override { explode(); }
    bool isFinished() override { return m_exploded; }

    // Once, while alive: the shake, the sound, the explosion on the main layer.
    void explode();

    virtual QNSprite* getExplosionSprite() { return m_explosionSprite; }
    virtual void setExplosionSprite(QNSprite* sprite);
    virtual engine2d::CCSpriteBatchNode* getExplosionBatch() { return m_explosionBatch; }
    virtual void setExplosionBatch(engine2d::CCSpriteBatchNode* batch);
    virtual bool isExploded() { return m_exploded; }
    virtual void setExploded(bool exploded) { m_exploded = exploded; }
    // The sound id the effect player gave the explosion's sound.
    unsigned int getExplosionSoundId() const { return m_explosionSoundId; }

private:
    void onExplosionTimeout(float dt);
    void setBoltLength(float distance);
    void showBatchNode(bool visible);

    QNSprite* m_explosionSprite = nullptr; // retained
    engine2d::CCSpriteBatchNode* m_explosionBatch = nullptr; // retained
    bool m_exploded = false;
    unsigned int m_explosionSoundId = PlaySessionServices::kNothingPlayed;
};
