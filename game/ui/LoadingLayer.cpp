/*
 * Builds the loading panel from a layout. The class registry makes panels through create, and the
 * layout hands the bar and text sprites to the static setters by the names in
 * registerMemberSetters. onNodeLoaded stores both full sizes and cuts the sprites to zero width.
 * setProgressTotal and setProgress then show a left part of each stored size.
 */
#include "game/ui/LoadingLayer.h"

#include <algorithm>
#include <utility>

#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CClassFactory.h"

using namespace engine2d;

namespace {

constexpr float kParticlesY = 54;
constexpr float kParticlesYPad = 150;

// Shows the left part of a sprite: the fraction of its full width.
void reveal(CCSprite* sprite, const CCSize& size, float fraction)
{
    if (sprite) {
        sprite->setTextureRect(CCRect(0, 0, fraction * size.width, size.height));
    }
}

} // namespace

// Not autoreleased: the registry's caller owns the single reference.
CCObject* LoadingLayer::create()
{
    auto* layer = new LoadingLayer();
    layer->init();
    return layer;
}

void LoadingLayer::registerClass()
{
    CClassFactory::getInstance()->registerClass(kClassName, &LoadingLayer::create);
}

LoadingLayer::~LoadingLayer()
{
    if (m_progressBar) {
        m_progressBar->release();
    }
    if (m_loadingText) {
        m_loadingText->release();
    }
}

void LoadingLayer::registerMemberSetters()
{
    m_memberSetters["setprogressBar"] = &LoadingLayer::setProgressBar;
    m_memberSetters["setloadingText"] = &LoadingLayer::setLoadingText;
}

void LoadingLayer::setProgressBar(CObject* owner, CCNode* node)
{
    // The owner is cast without a check, since the registry only calls this on LoadingLayer
    // panels. A node that is not a sprite is passed on as null, and onNodeLoaded then reports it.
    setRetained(static_cast<LoadingLayer*>(owner)->m_progressBar, dynamic_cast<CCSprite*>(node));
}

void LoadingLayer::setLoadingText(CObject* owner, CCNode* node)
{
    setRetained(static_cast<LoadingLayer*>(owner)->m_loadingText, dynamic_cast<CCSprite*>(node));
}

void LoadingLayer::onNodeLoaded()
{
    for (const auto& [sprite, member] :
        { std::pair(m_progressBar, "progressBar"), std::pair(m_loadingText, "loadingText") }) {
        if (!sprite) {
            report("loading panel: the layout has no picture as %s; the panel shows without it", member);
        }
    }
    // The full sizes must be read before the first reveal, because cutting the texture rect
    // shrinks the content size that later fractions would be taken from.
    if (m_progressBar) {
        m_barSize = m_progressBar->getContentSize();
    }
    if (m_loadingText) {
        m_textSize = m_loadingText->getContentSize();
    }
    reveal(m_progressBar, m_barSize, 0);
    reveal(m_loadingText, m_textSize, 0);
    if (CCParticleSystemQuad* particles = CCParticleSystemQuad::particleWithFile(kParticles)) {
        particles->setPositionY(isPad() ? kParticlesYPad : kParticlesY);
        addChild(particles);
    }
}

void LoadingLayer::setProgressTotal(int total)
{
    m_loaded = 0;
    m_total = total;
}

void LoadingLayer::setProgress(int loaded)
{
    m_loaded = loaded;
    // Example: with a total of 8, loading 3 shows 3/8 = 0.375, so a 200-wide bar shows 75. Loading
    // 10 is clamped to 8 and shows the bar whole. With a total of 0 the fraction stays 1.
    float fraction = 1;
    if (m_total >= 1) {
        m_loaded = std::min(loaded, m_total);
        fraction = static_cast<float>(m_loaded) / static_cast<float>(m_total);
    }
    reveal(m_progressBar, m_barSize, fraction);
    reveal(m_loadingText, m_textSize, fraction);
}
