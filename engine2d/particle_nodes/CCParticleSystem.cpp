/*
 * Turns a particle description into emitter settings, then on each scheduled update emits
 * particles at a steady rate into a packed array, moves each live one by gravity or radius motion,
 * and hands it to the renderer hooks. initWithFile reads the property list and passes it to
 * initWithDictionary. That method first calls initWithTotalParticles to allocate the store, reset
 * the defaults and schedule updates, then overwrites those defaults from the description and loads
 * the texture. addParticle, initParticle and update share the particle count, which marks the end
 * of the live front of the array.
 */
#include "engine2d/particle_nodes/CCParticleSystem.h"

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/TransformUtils.h"
#include "engine2d/support/base64.h"
#include "engine2d/support/zip_support/ZipUtils.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace engine2d {

namespace {

    // A random term in [-1, 1) from the C library's generator.
    float randomMinus1To1()
    {
        return static_cast<float>(std::rand()) * 4.656612873077392578125e-10f * 2.0f - 1.0f;
    }

    float valueAsFloat(CCDictionary* dictionary, const char* key)
    {
        return dictionary->valueForKey(key)->floatValue();
    }

    int valueAsInt(CCDictionary* dictionary, const char* key)
    {
        return dictionary->valueForKey(key)->intValue();
    }

    ccColor4F colorFor(CCDictionary* dictionary, const char* prefix)
    {
        // The four components come from keys built from the prefix plus a channel name, such as
        // startColorRed.
        const std::string base = prefix;
        return { valueAsFloat(dictionary, (base + "Red").c_str()),
            valueAsFloat(dictionary, (base + "Green").c_str()),
            valueAsFloat(dictionary, (base + "Blue").c_str()),
            valueAsFloat(dictionary, (base + "Alpha").c_str()) };
    }

} // namespace

CCParticleSystem::~CCParticleSystem()
{
    // Releases the texture that setTexture stored; the particle vector frees itself.
    if (m_texture) {
        m_texture->release();
    }
}

bool CCParticleSystem::initWithFile(const char* plistFile)
{
    // The full path is stored before reading, because loadTexture resolves the texture name beside
    // it and uses it as the cache key for embedded images.
    m_sPlistFile = CCFileUtils::fullPathFromRelativePath(plistFile);
    // The dictionary comes without autorelease, so each way out of this method releases it.
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFileNoAutorelease(plistFile);
    // An unreadable file gives an empty dictionary.
    if (!CCAssert(dictionary && dictionary->count() > 0, "the particle description cannot be read")) {
        if (dictionary) {
            dictionary->release();
        }
        return false;
    }
    const bool initialised = initWithDictionary(dictionary);
    dictionary->release();
    return initialised;
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary)
{
    const int maxParticles = valueAsInt(dictionary, "maxParticles");
    // A negative count is refused before the unsigned cast, which would turn -1 into a huge total;
    // initWithTotalParticles then refuses anything above kMaxParticles.
    if (maxParticles < 0 || !initWithTotalParticles(static_cast<unsigned int>(maxParticles))) {
        return false;
    }

    // initWithTotalParticles has just reset the blend, position type and emitter mode, so the
    // values read from here on replace those defaults.
    m_fAngle = valueAsFloat(dictionary, "angle");
    m_fAngleVar = valueAsFloat(dictionary, "angleVariance");
    m_fDuration = valueAsFloat(dictionary, "duration");
    // The blend factors are taken as raw GL enum values from the description.
    m_blendFunc.src = static_cast<GLenum>(valueAsInt(dictionary, "blendFuncSource"));
    m_blendFunc.dst = static_cast<GLenum>(valueAsInt(dictionary, "blendFuncDestination"));
    m_tStartColor = colorFor(dictionary, "startColor");
    m_tStartColorVar = colorFor(dictionary, "startColorVariance");
    m_tEndColor = colorFor(dictionary, "finishColor");
    m_tEndColorVar = colorFor(dictionary, "finishColorVariance");
    m_fStartSize = valueAsFloat(dictionary, "startParticleSize");
    m_fStartSizeVar = valueAsFloat(dictionary, "startParticleSizeVariance");
    m_fEndSize = valueAsFloat(dictionary, "finishParticleSize");
    m_fEndSizeVar = valueAsFloat(dictionary, "finishParticleSizeVariance");
    // The description's source position is the node's own position.
    setPosition(
        CCPoint(valueAsFloat(dictionary, "sourcePositionx"), valueAsFloat(dictionary, "sourcePositiony")));
    m_tPosVar = CCPoint(valueAsFloat(dictionary, "sourcePositionVariancex"),
        valueAsFloat(dictionary, "sourcePositionVariancey"));
    m_fStartSpin = valueAsFloat(dictionary, "rotationStart");
    m_fStartSpinVar = valueAsFloat(dictionary, "rotationStartVariance");
    m_fEndSpin = valueAsFloat(dictionary, "rotationEnd");
    m_fEndSpinVar = valueAsFloat(dictionary, "rotationEndVariance");

    // The mode decides whether modeA or modeB is filled; the other keeps the values it already
    // had.
    m_nEmitterMode = valueAsInt(dictionary, "emitterType");
    if (m_nEmitterMode == kCCParticleModeGravity) {
        modeA.gravity = CCPoint(valueAsFloat(dictionary, "gravityx"), valueAsFloat(dictionary, "gravityy"));
        modeA.speed = valueAsFloat(dictionary, "speed");
        modeA.speedVar = valueAsFloat(dictionary, "speedVariance");
        modeA.radialAccel = valueAsFloat(dictionary, "radialAcceleration");
        modeA.radialAccelVar = valueAsFloat(dictionary, "radialAccelVariance");
        modeA.tangentialAccel = valueAsFloat(dictionary, "tangentialAcceleration");
        modeA.tangentialAccelVar = valueAsFloat(dictionary, "tangentialAccelVariance");
    } else if (m_nEmitterMode == kCCParticleModeRadius) {
        // Particles start at the description's maximum radius and move toward its minimum; the end
        // radius variance is set to 0 because the description supplies none.
        modeB.startRadius = valueAsFloat(dictionary, "maxRadius");
        modeB.startRadiusVar = valueAsFloat(dictionary, "maxRadiusVariance");
        modeB.endRadius = valueAsFloat(dictionary, "minRadius");
        modeB.endRadiusVar = 0;
        modeB.rotatePerSecond = valueAsFloat(dictionary, "rotatePerSecond");
        modeB.rotatePerSecondVar = valueAsFloat(dictionary, "rotatePerSecondVariance");
    } else {
        CCAssert(false, "the emitter type is neither gravity nor radius");
        return false;
    }

    m_fLife = valueAsFloat(dictionary, "particleLifespan");
    m_fLifeVar = valueAsFloat(dictionary, "particleLifespanVariance");
    // The rate lets the store fill over one average lifespan: 200 particles with a 4-second life
    // emit 50 per second.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    if (!loadTexture(dictionary)) {
        return false;
    }
    // A description with neither a usable file nor embedded data still succeeds; this only reports
    // the missing texture.
    CCAssert(m_texture, "the particle description names no usable texture");
    return true;
}

bool CCParticleSystem::loadTexture(CCDictionary* dictionary)
{
    const std::string name = dictionary->valueForKey("textureFileName")->getCString();
    // The name is resolved against the description's full path, so a texture beside the
    // description is found.
    const std::string path = CCFileUtils::fullPathFromRelativeFile(name.c_str(), m_sPlistFile.c_str());
    if (!name.empty()) {
        // Popups are off during the lookup so that a missing file falls through to the embedded
        // data quietly; the earlier setting is put back either way.
        const bool notify = CCFileUtils::getPopupNotify();
        CCFileUtils::setPopupNotify(false);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        CCFileUtils::setPopupNotify(notify);
        if (texture) {
            setTexture(texture);
            return true;
        }
    }

    const CCString* embedded = dictionary->valueForKey("textureImageData");
    if (embedded->length() == 0) {
        // No usable file and no embedded data is not a failure; the system is simply left without
        // a texture.
        return true;
    }

    unsigned char* decoded = nullptr;
    const int decodedLength = base64Decode(
        reinterpret_cast<const unsigned char*>(embedded->getCString()), embedded->length(), &decoded);
    // The owners free both buffers on every return below.
    std::unique_ptr<unsigned char[]> decodedOwner(decoded);
    if (!CCAssert(decodedLength > 0, "the embedded texture is not Base64")) {
        return false;
    }

    // Inflation stops at the engine's limit for unpacked data, so a small
    // hostile description cannot claim unbounded memory.
    unsigned char* inflated = nullptr;
    const int inflatedLength = ccInflateMemory(decoded, static_cast<unsigned int>(decodedLength), &inflated);
    std::unique_ptr<unsigned char[]> inflatedOwner(inflated);
    if (!CCAssert(inflatedLength > 0, "the embedded texture does not inflate")) {
        return false;
    }

    auto* image = new CCImage();
    // The inflated bytes are decoded as PNG only.
    const bool decodedImage = image->initWithImageData(inflated, inflatedLength, CCImage::kFmtPng);
    if (!CCAssert(decodedImage, "the embedded texture is not an image")) {
        image->release();
        return false;
    }
    // Cached under the description's own path: two descriptions in one
    // folder keep their own pictures.
    const char* key = m_sPlistFile.empty() ? nullptr : m_sPlistFile.c_str();
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, key);
    // The image is no longer needed once the cache has made its texture.
    image->release();
    setTexture(texture);
    if (texture && !key) {
        texture->release(); // the system holds it now
    }
    return true;
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles)
{
    // The limit bounds the allocation made here; setTotalParticles can raise the total later
    // without reallocating.
    if (!CCAssert(numberOfParticles <= kMaxParticles, "more particles than one system can draw")) {
        return false;
    }
    // Total and allocated start equal; only setTotalParticles separates them.
    m_uTotalParticles = m_uAllocatedParticles = numberOfParticles;
    // assign discards any earlier particles, so initialising again starts with an empty store.
    m_pParticles.assign(numberOfParticles, CCParticle {});
    m_uParticleCount = 0;
    m_bIsActive = true;
    // These defaults are for systems built without a description; initWithDictionary overwrites
    // the blend and mode right after.
    m_blendFunc = { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    // From here update runs every frame at priority 1; nothing is emitted while the emission rate
    // is 0.
    scheduleUpdateWithPriority(1);
    return true;
}

bool CCParticleSystem::addParticle()
{
    // Both limits are checked because setTotalParticles may raise the total above the vector's
    // size; the second check keeps the write inside the vector.
    if (m_uParticleCount >= m_uTotalParticles || m_uParticleCount >= m_pParticles.size()) {
        return false;
    }
    // The new particle goes just past the live front of the array, so the packed layout holds.
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

void CCParticleSystem::initParticle(CCParticle* particle)
{
    particle->timeToLive = std::max(0.0f, m_fLife + m_fLifeVar * randomMinus1To1());

    // The position is relative to the source position; how it is drawn depends on the position
    // type, which update applies.
    particle->pos.x = m_tSourcePosition.x + m_tPosVar.x * randomMinus1To1();
    particle->pos.y = m_tSourcePosition.y + m_tPosVar.y * randomMinus1To1();

    ccColor4F start;
    // Each channel is clamped to [0, 1] after its random term, so a variance reaching past the
    // range piles values at the ends.
    start.r = clampf(m_tStartColor.r + m_tStartColorVar.r * randomMinus1To1(), 0, 1);
    start.g = clampf(m_tStartColor.g + m_tStartColorVar.g * randomMinus1To1(), 0, 1);
    start.b = clampf(m_tStartColor.b + m_tStartColorVar.b * randomMinus1To1(), 0, 1);
    start.a = clampf(m_tStartColor.a + m_tStartColorVar.a * randomMinus1To1(), 0, 1);
    ccColor4F end;
    end.r = clampf(m_tEndColor.r + m_tEndColorVar.r * randomMinus1To1(), 0, 1);
    end.g = clampf(m_tEndColor.g + m_tEndColorVar.g * randomMinus1To1(), 0, 1);
    end.b = clampf(m_tEndColor.b + m_tEndColorVar.b * randomMinus1To1(), 0, 1);
    end.a = clampf(m_tEndColor.a + m_tEndColorVar.a * randomMinus1To1(), 0, 1);
    const float life = particle->timeToLive;
    particle->color = start;
    // The per-second deltas carry the colour from start to end over the particle's life: start
    // alpha 1, end alpha 0 and a 2-second life give -0.5 per second.
    particle->deltaColor = { (end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
        (end.a - start.a) / life };

    const float startSize = std::max(0.0f, m_fStartSize + m_fStartSizeVar * randomMinus1To1());
    particle->size = startSize;
    // When the end size is the sentinel, the size stays constant and no random term is drawn for
    // it, so every later draw shifts by one compared with a system that has an end size.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, m_fEndSize + m_fEndSizeVar * randomMinus1To1());
        particle->deltaSize = (endSize - startSize) / life;
    }

    const float startSpin = m_fStartSpin + m_fStartSpinVar * randomMinus1To1();
    const float endSpin = m_fEndSpin + m_fEndSpinVar * randomMinus1To1();
    particle->rotation = startSpin;
    // Spin uses the same scheme as colour, moving linearly from the drawn start to the drawn end
    // over the life.
    particle->deltaRotation = (endSpin - startSpin) / life;

    // startPos records where the emitter was at birth: in world space for free particles and in
    // the parent's space for relative ones. Grouped particles keep whatever was there, and update
    // never reads it in that mode.
    if (m_ePositionType == kCCPositionTypeFree) {
        particle->startPos = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        particle->startPos = m_position;
    }

    // The angle setting is in degrees and is turned into radians here.
    const float angle = (m_fAngle + m_fAngleVar * randomMinus1To1()) * kDegreesToRadians;

    if (m_nEmitterMode == kCCParticleModeGravity) {
        const float speed = modeA.speed + modeA.speedVar * randomMinus1To1();
        // Speed and angle become a velocity: angle 90 and speed 100 give about (0, 100).
        particle->modeA.dir = CCPoint(std::cos(angle) * speed, std::sin(angle) * speed);
        particle->modeA.radialAccel = modeA.radialAccel + modeA.radialAccelVar * randomMinus1To1();
        particle->modeA.tangentialAccel
            = modeA.tangentialAccel + modeA.tangentialAccelVar * randomMinus1To1();
    } else {
        const float startRadius = modeB.startRadius + modeB.startRadiusVar * randomMinus1To1();
        const float endRadius = modeB.endRadius + modeB.endRadiusVar * randomMinus1To1();
        particle->modeB.radius = startRadius;
        // The sentinel is compared with the system's end radius, not the drawn one; the drawn end
        // radius uses up a random term either way.
        particle->modeB.deltaRadius = modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius
            ? 0
            : (endRadius - startRadius) / life;
        particle->modeB.angle = angle;
        // The rate is stored in radians per second, although its setting is in degrees.
        particle->modeB.degreesPerSecond
            = (modeB.rotatePerSecond + modeB.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
}

void CCParticleSystem::stopSystem()
{
    // Emission stops at once; update keeps moving live particles until they die. Clearing the
    // counter drops any emissions still owed.
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void CCParticleSystem::update(float dt)
{
    if (m_bIsActive && m_fEmissionRate != 0) {
        // rate is the interval between emissions in seconds. Example: 50 per second gives 0.02; a
        // 0.05-second frame emits two particles and carries 0.01 to the next frame.
        const float rate = 1.0f / m_fEmissionRate;
        // A full store owes nothing, so no burst follows when particles die.
        if (m_uParticleCount < m_uTotalParticles) {
            m_fEmitCounter += dt;
        }
        // If addParticle fails because the total exceeds the allocated store, the loop stops
        // instead of repeating with an unchanged counter.
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            if (!addParticle()) {
                break;
            }
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        // Inactive systems neither emit nor count time. Example: a duration of 0.5 with 0.2-second
        // frames stops on the third frame, when elapsed reaches 0.6; a duration of 0 stops on the
        // first frame with dt above 0.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) {
            stopSystem();
        }
    }

    m_uParticleIdx = 0;
    CCPoint currentPosition;
    // Grouped particles leave currentPosition at its default and get no shift below.
    if (m_ePositionType == kCCPositionTypeFree) {
        currentPosition = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        currentPosition = m_position;
    }

    // An invisible system neither ages nor moves its particles, though emission above still runs.
    if (m_visible) {
        while (m_uParticleIdx < m_uParticleCount) {
            CCParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                if (m_nEmitterMode == kCCParticleModeGravity) {
                    CCPoint radial;
                    // radial is the unit vector from the source origin to the particle; a particle
                    // exactly at the origin gets no radial or tangential push.
                    if (p->pos.x != 0 || p->pos.y != 0) {
                        radial = ccpNormalize(p->pos);
                    }
                    // The tangent is radial turned a quarter turn counterclockwise.
                    const CCPoint tangential(-radial.y, radial.x);
                    const float ax = radial.x * p->modeA.radialAccel + tangential.x * p->modeA.tangentialAccel
                        + modeA.gravity.x;
                    const float ay = radial.y * p->modeA.radialAccel + tangential.y * p->modeA.tangentialAccel
                        + modeA.gravity.y;
                    // Velocity is updated before position, so this frame's acceleration already
                    // moves the particle.
                    p->modeA.dir.x += ax * dt;
                    p->modeA.dir.y += ay * dt;
                    p->pos.x += p->modeA.dir.x * dt;
                    p->pos.y += p->modeA.dir.y * dt;
                } else {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    // Radius mode recomputes the position from angle and radius every frame; the
                    // minus signs put angle 0 at (-radius, 0).
                    p->pos.x = -std::cos(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -std::sin(p->modeB.angle) * p->modeB.radius;
                }
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                // Size never drops below 0, even while deltaSize keeps shrinking it.
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                CCPoint drawPosition = p->pos;
                if (m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative) {
                    // Free and relative particles are shifted back by how far the emitter has
                    // moved since their birth, so they stay where they were emitted. Example: born
                    // with the emitter at x 100, emitter now at 150, pos.x 10 draws at -40, which
                    // is still 110 in the birth frame.
                    drawPosition.x -= currentPosition.x - p->startPos.x;
                    drawPosition.y -= currentPosition.y - p->startPos.y;
                }
                updateQuadWithParticle(p, drawPosition);
                ++m_uParticleIdx;
            } else {
                // The last live particle takes the dead one's place and is
                // updated in this same pass.
                if (m_uParticleIdx != m_uParticleCount - 1) {
                    m_pParticles[m_uParticleIdx] = m_pParticles[m_uParticleCount - 1];
                }
                // Lowering the count drops either the dead particle or the stale copy left at the
                // end.
                --m_uParticleCount;
                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                    // Updates stop before the removal so that no later frame reaches this system;
                    // postStep is skipped on this path.
                    unscheduleUpdate();
                    // The parent may hold the last reference: nothing of
                    // this system is touched after the removal.
                    if (m_parent) {
                        m_parent->removeChild(this, true);
                    }
                    return;
                }
            }
        }
    }
    // Runs once per update, including when the system is invisible, except on the auto-removal
    // path above.
    postStep();
}

// With dt 0 nothing ages and the emit counter does not grow, so the pass mainly hands every live
// particle to the renderer again.
void CCParticleSystem::updateWithNoTime() { update(0.0f); }

// Both hooks do nothing here; subclasses override them to draw.
void CCParticleSystem::updateQuadWithParticle(CCParticle*, const CCPoint&) { }

void CCParticleSystem::postStep() { }

void CCParticleSystem::setTexture(CCTexture2D* texture)
{
    setRetained(m_texture, texture);
    // The check runs after the swap, so it tests the new texture, and only the untouched default
    // blend is switched; a custom blend stays as set.
    if (m_texture && !m_texture->hasPremultipliedAlpha() && m_blendFunc.src == GL_ONE
        && m_blendFunc.dst == GL_ONE_MINUS_SRC_ALPHA) {
        m_blendFunc = { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA };
    }
}

bool CCParticleSystem::isBlendAdditive() const
{
    // Only the exact pair (GL_SRC_ALPHA, GL_ONE) counts as additive.
    return m_blendFunc.src == GL_SRC_ALPHA && m_blendFunc.dst == GL_ONE;
}

void CCParticleSystem::setBlendAdditive(bool additive)
{
    if (additive) {
        m_blendFunc = { GL_SRC_ALPHA, GL_ONE };
    } else if (!m_texture || m_texture->hasPremultipliedAlpha()) {
        m_blendFunc = { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
    } else {
        m_blendFunc = { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA };
    }
}

void CCParticleSystem::setTotalParticles(unsigned int total)
{
    // A total above the allocation is reported but stored; addParticle's size check keeps writes
    // inside the particle vector.
    CCAssert(total <= m_uAllocatedParticles, "more particles than are allocated");
    m_uTotalParticles = total;
}

// The mode accessors: reported in the other mode, then used anyway.

#define GRAVITY_ACCESSORS(Name, field)                                                                       \
    float CCParticleSystem::get##Name()                                                                      \
    {                                                                                                        \
        CCAssert(m_nEmitterMode == kCCParticleModeGravity, "a gravity-mode value asked for in radius mode"); \
        return modeA.field;                                                                                  \
    }                                                                                                        \
    void CCParticleSystem::set##Name(float value)                                                            \
    {                                                                                                        \
        CCAssert(m_nEmitterMode == kCCParticleModeGravity, "a gravity-mode value set in radius mode");       \
        modeA.field = value;                                                                                 \
    }

// Each expansion defines a float getter and setter for one modeB field; the mode is only reported,
// never enforced.
#define RADIUS_ACCESSORS(Name, field)                                                                        \
    float CCParticleSystem::get##Name()                                                                      \
    {                                                                                                        \
        CCAssert(m_nEmitterMode == kCCParticleModeRadius, "a radius-mode value asked for in gravity mode");  \
        return modeB.field;                                                                                  \
    }                                                                                                        \
    void CCParticleSystem::set##Name(float value)                                                            \
    {                                                                                                        \
        CCAssert(m_nEmitterMode == kCCParticleModeRadius, "a radius-mode value set in gravity mode");        \
        modeB.field = value;                                                                                 \
    }

// Gravity is written out by hand because it returns a CCPoint reference, not a float.
const CCPoint& CCParticleSystem::getGravity()
{
    CCAssert(m_nEmitterMode == kCCParticleModeGravity, "a gravity-mode value asked for in radius mode");
    return modeA.gravity;
}

void CCParticleSystem::setGravity(const CCPoint& gravity)
{
    CCAssert(m_nEmitterMode == kCCParticleModeGravity, "a gravity-mode value set in radius mode");
    modeA.gravity = gravity;
}

// Each line below defines one get/set pair; removing a line leaves its declared accessors without
// a definition.
GRAVITY_ACCESSORS(Speed, speed)
GRAVITY_ACCESSORS(SpeedVar, speedVar)
GRAVITY_ACCESSORS(TangentialAccel, tangentialAccel)
GRAVITY_ACCESSORS(TangentialAccelVar, tangentialAccelVar)
GRAVITY_ACCESSORS(RadialAccel, radialAccel)
GRAVITY_ACCESSORS(RadialAccelVar, radialAccelVar)

RADIUS_ACCESSORS(StartRadius, startRadius)
RADIUS_ACCESSORS(StartRadiusVar, startRadiusVar)
RADIUS_ACCESSORS(EndRadius, endRadius)
RADIUS_ACCESSORS(EndRadiusVar, endRadiusVar)
RADIUS_ACCESSORS(RotatePerSecond, rotatePerSecond)
RADIUS_ACCESSORS(RotatePerSecondVar, rotatePerSecondVar)

#undef GRAVITY_ACCESSORS
#undef RADIUS_ACCESSORS

} // namespace engine2d
