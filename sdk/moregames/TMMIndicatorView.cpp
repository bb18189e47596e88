/*
 * Builds a dimmed square layer holding a ring of eight fading dots and spins the ring with a
 * repeating rotation. startAnimating and stopAnimating switch the dimming, the ring's visibility
 * and the rotation together.
 */
#include "sdk/moregames/TMMIndicatorView.h"

#include "engine2d/actions/CCActionInterval.h"

#include <cmath>
#include <numbers>

using namespace engine2d;

namespace {

constexpr GLubyte kDimAlpha = 128;
constexpr int kDots = 8;
// One turn of the ring.
constexpr float kTurnSeconds = 1.0f;

} // namespace

TMMIndicatorView* TMMIndicatorView::create(bool isPad)
{
    auto* view = new TMMIndicatorView();
    // A failed init frees the view and returns null instead of an autoreleased object.
    if (!view->init(isPad)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool TMMIndicatorView::init(bool isPad)
{
    const float side = isPad ? 150 : 75;
    if (!initWithColor(ccColor4B { 0, 0, 0, kDimAlpha }, side, side)) {
        return false;
    }
    // Placed by its centre, as the panel's layout gives it.
    setIsRelativeAnchorPoint(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_ring = CCNode::create();
    m_ring->setPosition(CCPoint(side / 2, side / 2));
    // On a phone the radius is 75 × 0.22 = 16.5 points; on a tablet it is 150 × 0.2 = 30.
    const float radius = side * (isPad ? 0.2f : 0.22f);
    const float dot = isPad ? 10 : 6;
    for (int i = 0; i < kDots; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDots;
        // The dots fade along the ring, as a spinning indicator's spokes do.
        auto* spot = CCLayerColor::create(ccColor4B { 255, 255, 255, static_cast<GLubyte>(255 - i * 25) });
        spot->setContentSize(CCSize(dot, dot));
        // Subtracting half a dot centres each square on the circle.
        spot->setPosition(CCPoint(radius * std::cos(angle) - dot / 2, radius * std::sin(angle) - dot / 2));
        m_ring->addChild(spot);
    }
    addChild(m_ring);
    startAnimating();
    return true;
}

void TMMIndicatorView::startAnimating()
{
    setOpacity(kDimAlpha);
    m_ring->setVisible(true);
    // Clearing actions first keeps repeated calls from stacking rotations, which would spin the
    // ring faster.
    m_ring->stopAllActions();
    m_ring->runAction(CCRepeatForever::create(CCRotateBy::create(kTurnSeconds, 360)));
    m_animating = true;
}

void TMMIndicatorView::stopAnimating()
{
    setOpacity(0);
    m_ring->stopAllActions();
    m_ring->setVisible(false);
    m_animating = false;
}
