// The particle system that draws: every live particle one textured,
// coloured, possibly rotated square, all of them in one vertex buffer drawn
// with one indexed call per frame. The squares live in a texture atlas of one
// quad per particle; each frame rewrites and uploads only the live ones.
#pragma once

#include "engine2d/particle_nodes/CCParticleSystem.h"

namespace engine2d {

class CCTextureAtlas;

class CCParticleSystemQuad : public CCParticleSystem {
public:
    CCParticleSystemQuad() = default;
    ~CCParticleSystemQuad() override;

    // Autoreleased; null when the description cannot be used.
    static CCParticleSystemQuad* particleWithFile(const char* plistFile);

    bool initWithTotalParticles(unsigned int numberOfParticles) override;

    // Every quad spans the texture's whole image.
    void setTexture(CCTexture2D* texture) override;
    // rect in points.
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    void initTexCoordsWithRect(const CCRect& rect);

    void updateQuadWithParticle(CCParticle* particle, const CCPoint& newPosition) override;
    void postStep() override;
    void draw() override;
    // Grows the particle store and the quads; a smaller total keeps them.
    void setTotalParticles(unsigned int total) override;

    CCTextureAtlas* getTextureAtlas() const { return m_pAtlas; }

private:
    CCTextureAtlas* m_pAtlas = nullptr;
    // The texture corners every quad uses: top-left, bottom-left, top-right,
    // bottom-right.
    ccTex2F m_texCoords[4] {};
};

} // namespace engine2d
