// A node that emits short-lived particles, moves, fades and turns them every
// frame, and hands each live one to its renderer (CCParticleSystemQuad).
//
// Behaviour comes from a particle description: a property list of emission
// count and rate, lifespans, colours, sizes, spins, an emitter mode (gravity
// or radius) with its motion parameters, the blend function and a texture,
// named as a file beside the description or embedded as compressed Base64
// image data. Every variance is base + variance x r with r from the C
// library's rand() in [-1, 1), drawn in a fixed order, so a seeded generator
// gives the same particles every run.
//
// Particles live packed at the front of one array allocated per total: a dead
// particle is replaced by the last live one, so birth and death never
// allocate.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/base_nodes/ccTypes.h"

#include <string>
#include <vector>

namespace engine2d {

class CCDictionary;
class CCTexture2D;

// Seconds of emission meaning "forever".
constexpr float kCCParticleDurationInfinity = -1;
// An end size or end radius meaning "as at the start".
constexpr float kCCParticleStartSizeEqualToEndSize = -1;
constexpr float kCCParticleStartRadiusEqualToEndRadius = -1;

enum {
    kCCParticleModeGravity = 0,
    kCCParticleModeRadius = 1,
};

// Where particles live once born: in the world (free), beside the emitter's
// parent (relative), or with the emitter itself (grouped).
enum tCCPositionType {
    kCCPositionTypeFree = 0,
    kCCPositionTypeRelative = 1,
    kCCPositionTypeGrouped = 2,
};

struct CCParticle {
    CCPoint pos;
    CCPoint startPos;
    ccColor4F color;
    ccColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    unsigned int atlasIndex;
    // Gravity mode.
    struct {
        CCPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;
    // Radius mode; angles in radians.
    struct {
        float angle;
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
};

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    // More particles than one system's 16-bit vertex indices can draw are
    // refused.
    static constexpr unsigned int kMaxParticles = 16384;

    CCParticleSystem() = default;
    ~CCParticleSystem() override;

    // The description file, resolved like every resource name.
    bool initWithFile(const char* plistFile);
    // False when the total cannot be allocated, the emitter type is neither
    // gravity nor radius, or an embedded texture cannot be decoded.
    bool initWithDictionary(CCDictionary* dictionary);
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    // False when the store is full.
    bool addParticle();
    void initParticle(CCParticle* particle);
    // Emission ends; live particles finish their lives.
    void stopSystem();

    void update(float dt) override;
    virtual void updateWithNoTime();

    // The renderer's hooks: one call per live particle with the position to
    // draw it at, then one after the pass.
    virtual void updateQuadWithParticle(CCParticle* particle, const CCPoint& newPosition);
    virtual void postStep();

    bool isActive() const { return m_bIsActive; }
    unsigned int getParticleCount() const { return m_uParticleCount; }
    const std::string& getPlistFile() const { return m_sPlistFile; }

    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    const CCPoint& getSourcePosition() const { return m_tSourcePosition; }
    void setSourcePosition(const CCPoint& position) { m_tSourcePosition = position; }
    const CCPoint& getPosVar() const { return m_tPosVar; }
    void setPosVar(const CCPoint& posVar) { m_tPosVar = posVar; }
    float getLife() const { return m_fLife; }
    void setLife(float life) { m_fLife = life; }
    float getLifeVar() const { return m_fLifeVar; }
    void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    float getAngle() const { return m_fAngle; }
    void setAngle(float angle) { m_fAngle = angle; }
    float getAngleVar() const { return m_fAngleVar; }
    void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }

    // Gravity mode only: reported in radius mode, then read or written anyway.
    const CCPoint& getGravity();
    void setGravity(const CCPoint& gravity);
    float getSpeed();
    void setSpeed(float speed);
    float getSpeedVar();
    void setSpeedVar(float speedVar);
    float getTangentialAccel();
    void setTangentialAccel(float accel);
    float getTangentialAccelVar();
    void setTangentialAccelVar(float accelVar);
    float getRadialAccel();
    void setRadialAccel(float accel);
    float getRadialAccelVar();
    void setRadialAccelVar(float accelVar);

    // Radius mode only: reported in gravity mode, then read or written anyway.
    float getStartRadius();
    void setStartRadius(float radius);
    float getStartRadiusVar();
    void setStartRadiusVar(float radiusVar);
    float getEndRadius();
    void setEndRadius(float radius);
    float getEndRadiusVar();
    void setEndRadiusVar(float radiusVar);
    float getRotatePerSecond();
    void setRotatePerSecond(float degrees);
    float getRotatePerSecondVar();
    void setRotatePerSecondVar(float degrees);

    float getStartSize() const { return m_fStartSize; }
    void setStartSize(float size) { m_fStartSize = size; }
    float getStartSizeVar() const { return m_fStartSizeVar; }
    void setStartSizeVar(float sizeVar) { m_fStartSizeVar = sizeVar; }
    float getEndSize() const { return m_fEndSize; }
    void setEndSize(float size) { m_fEndSize = size; }
    float getEndSizeVar() const { return m_fEndSizeVar; }
    void setEndSizeVar(float sizeVar) { m_fEndSizeVar = sizeVar; }
    const ccColor4F& getStartColor() const { return m_tStartColor; }
    void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
    const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
    void setStartColorVar(const ccColor4F& color) { m_tStartColorVar = color; }
    const ccColor4F& getEndColor() const { return m_tEndColor; }
    void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
    const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }
    void setEndColorVar(const ccColor4F& color) { m_tEndColorVar = color; }
    float getStartSpin() const { return m_fStartSpin; }
    void setStartSpin(float spin) { m_fStartSpin = spin; }
    float getStartSpinVar() const { return m_fStartSpinVar; }
    void setStartSpinVar(float spinVar) { m_fStartSpinVar = spinVar; }
    float getEndSpin() const { return m_fEndSpin; }
    void setEndSpin(float spin) { m_fEndSpin = spin; }
    float getEndSpinVar() const { return m_fEndSpinVar; }
    void setEndSpinVar(float spinVar) { m_fEndSpinVar = spinVar; }
    float getEmissionRate() const { return m_fEmissionRate; }
    void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    unsigned int getTotalParticles() const { return m_uTotalParticles; }
    // Above the allocated count this is reported and stored anyway; the
    // quad renderer grows its arrays instead.
    virtual void setTotalParticles(unsigned int total);

    // CCTextureProtocol. A texture without premultiplied alpha turns the
    // default blend (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) into (GL_SRC_ALPHA,
    // GL_ONE_MINUS_SRC_ALPHA).
    CCTexture2D* getTexture() override { return m_texture; }
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_blendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    bool isBlendAdditive() const;
    void setBlendAdditive(bool additive);

    int getPositionType() const { return m_ePositionType; }
    void setPositionType(int type) { m_ePositionType = type; }
    bool isAutoRemoveOnFinish() const { return m_bIsAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool autoRemove) { m_bIsAutoRemoveOnFinish = autoRemove; }
    int getEmitterMode() const { return m_nEmitterMode; }
    void setEmitterMode(int mode) { m_nEmitterMode = mode; }

    const CCParticle* getParticles() const { return m_pParticles.data(); }

protected:
    std::string m_sPlistFile;
    float m_fElapsed = 0;

    struct {
        CCPoint gravity;
        float speed = 0;
        float speedVar = 0;
        float tangentialAccel = 0;
        float tangentialAccelVar = 0;
        float radialAccel = 0;
        float radialAccelVar = 0;
    } modeA;

    struct {
        float startRadius = 0;
        float startRadiusVar = 0;
        float endRadius = 0;
        float endRadiusVar = 0;
        float rotatePerSecond = 0;
        float rotatePerSecondVar = 0;
    } modeB;

    std::vector<CCParticle> m_pParticles;
    float m_fEmitCounter = 0;
    unsigned int m_uParticleIdx = 0;
    unsigned int m_uAllocatedParticles = 0;
    bool m_bIsActive = true;
    unsigned int m_uParticleCount = 0;
    float m_fDuration = 0;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife = 0;
    float m_fLifeVar = 0;
    float m_fAngle = 0;
    float m_fAngleVar = 0;
    float m_fStartSize = 0;
    float m_fStartSizeVar = 0;
    float m_fEndSize = 0;
    float m_fEndSizeVar = 0;
    ccColor4F m_tStartColor {};
    ccColor4F m_tStartColorVar {};
    ccColor4F m_tEndColor {};
    ccColor4F m_tEndColorVar {};
    float m_fStartSpin = 0;
    float m_fStartSpinVar = 0;
    float m_fEndSpin = 0;
    float m_fEndSpinVar = 0;
    float m_fEmissionRate = 0;
    unsigned int m_uTotalParticles = 0;
    CCTexture2D* m_texture = nullptr;
    ccBlendFunc m_blendFunc;
    int m_ePositionType = kCCPositionTypeFree;
    bool m_bIsAutoRemoveOnFinish = false;
    int m_nEmitterMode = kCCParticleModeGravity;

private:
    bool loadTexture(CCDictionary* dictionary);
};

} // namespace engine2d
