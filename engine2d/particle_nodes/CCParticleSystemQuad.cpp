/*
 * Draws a particle system as one textured, coloured square per particle, kept as quads in a
 * texture atlas. Initialisation builds an atlas with one quad per particle and selects the
 * position-texture-colour shader. Setting a texture works out four texture corners and stamps them
 * on every quad. Each update writes the quad in slot m_uParticleIdx from the particle's colour,
 * size, rotation and new position. draw then either hands the filled quads to the quad queue, when
 * it accepts the shader, or binds state and draws them itself.
 */
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/support/TransformUtils.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine2d {

namespace {

    // Scales a 0..1 channel to a byte by truncation, e.g. 0.5 gives 127.5 and then 127.
    GLubyte channel(float value) { return static_cast<GLubyte>(static_cast<int>(value * 255)); }

} // namespace

CCParticleSystemQuad::~CCParticleSystemQuad()
{
    if (m_pAtlas) {
        m_pAtlas->release();
    }
}

CCParticleSystemQuad* CCParticleSystemQuad::particleWithFile(const char* plistFile)
{
    auto* system = new CCParticleSystemQuad();
    // A failed init releases the object before it is ever autoreleased, so nothing is left
    // pending.
    if (!system->initWithFile(plistFile)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) {
        return false;
    }
    // A repeated init drops the previous atlas before building one with a capacity of
    // numberOfParticles.
    if (m_pAtlas) {
        m_pAtlas->release();
        m_pAtlas = nullptr;
    }
    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(m_texture, numberOfParticles)) {
        atlas->release();
        return false;
    }
    m_pAtlas = atlas;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture)
{
    // A null texture gives a zero rect.
    const CCSize size = texture ? texture->getContentSize() : CCSizeZero;
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect)
{
    // The base texture is replaced only when the GL name differs or either side is null. The atlas
    // is re-pointed at m_texture every time.
    if (!m_texture || !texture || texture->getName() != m_texture->getName()) {
        CCParticleSystem::setTexture(texture);
    }
    if (m_pAtlas) {
        m_pAtlas->setTexture(m_texture);
    }
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect)
{
    // Converts the point rect to pixels and divides it by the texture's pixel size. For example,
    // with scale 2, a rect of (16,0,32,32) points and a 128x64 texture, the pixel rect is
    // (32,0,64,64), giving left 0.25, right 0.75, top 0 and bottom 1.
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const CCRect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
        pointRect.size.height * scale);
    float wide = rect.size.width;
    float high = rect.size.height;
    // Without a texture, the rect's own size is the divisor, so a non-zero-origin rect is measured
    // against itself.
    if (m_texture) {
        wide = static_cast<float>(m_texture->getPixelsWide());
        high = static_cast<float>(m_texture->getPixelsHigh());
    }
    const float left = rect.origin.x / wide;
    const float right = left + rect.size.width / wide;
    const float top = rect.origin.y / high;
    const float bottom = top + rect.size.height / high;
    m_texCoords[0] = { left, top };
    m_texCoords[1] = { left, bottom };
    m_texCoords[2] = { right, top };
    m_texCoords[3] = { right, bottom };

    if (!m_pAtlas) {
        return;
    }
    ccQuad* quads = m_pAtlas->getQuads();
    // Stamps every quad up to capacity, not just the live ones, so a slot filled later already
    // carries the corners.
    for (unsigned int i = 0; i < m_pAtlas->getCapacity(); ++i) {
        quads[i].tl.texCoords = m_texCoords[0];
        quads[i].bl.texCoords = m_texCoords[1];
        quads[i].tr.texCoords = m_texCoords[2];
        quads[i].br.texCoords = m_texCoords[3];
    }
}

void CCParticleSystemQuad::updateQuadWithParticle(CCParticle* particle, const CCPoint& newPosition)
{
    if (!m_pAtlas) {
        return;
    }
    const ccColor4B color { channel(particle->color.r), channel(particle->color.g),
        channel(particle->color.b), channel(particle->color.a) };
    // Half the edge length. For example, size 10 at (100,50) unrotated gives bl (95,45) and tr
    // (105,55).
    const float s = particle->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;

    ccQuad quad;
    if (particle->rotation != 0) {
        // A positive rotation turns the square clockwise on screen.
        const float radians = particle->rotation * kDegreesToRadians;
        const float c = std::cos(radians);
        // Using sin(-r) rotates by -r. At 90 degrees, corner(s,-s) lands on (x-s, y-s), which is a
        // clockwise quarter turn.
        const float n = std::sin(-radians);
        auto corner = [&](float dx, float dy) {
            return ccVertex3F { dx * c - dy * n + x, dx * n + dy * c + y, 0 };
        };
        quad.bl.vertices = corner(-s, -s);
        quad.br.vertices = corner(s, -s);
        quad.tr.vertices = corner(s, s);
        quad.tl.vertices = corner(-s, s);
    } else {
        quad.bl.vertices = { x - s, y - s, 0 };
        quad.br.vertices = { x + s, y - s, 0 };
        quad.tl.vertices = { x - s, y + s, 0 };
        quad.tr.vertices = { x + s, y + s, 0 };
    }
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
    quad.tl.texCoords = m_texCoords[0];
    quad.bl.texCoords = m_texCoords[1];
    quad.tr.texCoords = m_texCoords[2];
    quad.br.texCoords = m_texCoords[3];
    // Overwrites the slot given by m_uParticleIdx, so the quad order follows the index order of
    // the updates.
    m_pAtlas->updateQuad(&quad, m_uParticleIdx);
}

// The quads written this pass reach GL with the next draw, in one upload of
// the live range.
void CCParticleSystemQuad::postStep() { }

void CCParticleSystemQuad::draw()
{
    if (!m_pAtlas) {
        return;
    }
    // A mismatch is only reported; drawing still goes on with m_uParticleIdx quads.
    CCAssert(m_uParticleIdx == m_uParticleCount, "the particles were not all updated");
    if (ccQuadQueueAccepts(m_shaderProgram)) {
        // Clamped to capacity. A count of zero queues nothing, and a missing texture is queued as
        // name 0.
        const unsigned int count = std::min(m_uParticleIdx, m_pAtlas->getCapacity());
        if (count > 0) {
            ccQuadQueueAdd(m_shaderProgram, m_texture ? m_texture->getName() : 0, m_glServerState, m_blendFunc,
                m_pAtlas->getQuads(), count);
        }
        return;
    }
    // Direct path: enables the server state, applies the shader with its MVP uniform and the blend
    // function, then draws quads from index 0.
    ccGLEnable(m_glServerState);
    if (m_shaderProgram) {
        m_shaderProgram->use();
        m_shaderProgram->setUniformForModelViewProjectionMatrix();
    }
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pAtlas->drawNumberOfQuads(m_uParticleIdx, 0);
}

void CCParticleSystemQuad::setTotalParticles(unsigned int total)
{
    // Shrinking, or keeping the same size, only lowers the active total; the particle store and
    // atlas keep their allocated size.
    if (total <= m_uAllocatedParticles) {
        m_uTotalParticles = total;
        return;
    }
    // CCAssert yields false above kMaxParticles. Either that or a missing atlas leaves everything
    // unchanged.
    if (!CCAssert(total <= kMaxParticles, "more particles than one system can draw") || !m_pAtlas) {
        return;
    }
    // A failed resize also leaves the store, totals and coordinates as they were.
    if (!m_pAtlas->resizeCapacity(total)) {
        return;
    }
    // Every particle starts over from zero: the live ones die at the next
    // update.
    m_pParticles.assign(total, CCParticle {});
    m_uAllocatedParticles = m_uTotalParticles = total;
    // Resized quads are restamped with the full texture image, which replaces any sub-rect set
    // earlier through setTextureWithRect.
    initTexCoordsWithRect(CCRect(0, 0, m_texture ? m_texture->getContentSize().width : 0,
        m_texture ? m_texture->getContentSize().height : 0));
}

} // namespace engine2d
