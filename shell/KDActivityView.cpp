/*
 * Provides one shared full-screen black loading panel with a drawn spinner and a text label,
 * handled through free functions. `addProgressIndicator` makes the panel once, keeps it retained
 * in `s_panel`, moves it onto the running scene and fades it in to 204. Hiding only takes it off
 * the scene, and purging also releases it. A tap on the panel dismisses it and turns input back
 * on. While input is off, a separate swallowing `TouchGate`, placed one priority behind the panel,
 * takes the touches the panel does not.
 */
#include "shell/KDActivityView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "shell/LocalizedStrings.h"

using namespace engine2d;

namespace {

constexpr ccColor4B kBlack = { 0, 0, 0, 255 };
constexpr float kSpinnerSize = 38.0f;
constexpr int kSpokes = 12;
constexpr float kSpinnerTurnSeconds = 1.0f;
constexpr float kLabelWidth = 200.0f;
constexpr float kLabelHeight = 25.0f;
constexpr float kLabelGap = 41.0f;
constexpr const char* kPanelFont = "Arial Rounded MT Bold";
constexpr float kPanelFontSize = 18.0f;
constexpr GLubyte kShownOpacity = 204; // 0.8
constexpr float kFadeSeconds = 0.5f;

// Claims every touch just behind the panel, so the scene's nodes hear none.
class TouchGate : public CCObject, public CCTouchDelegate {
public:
    // Claiming every touch that begins means nothing of lower priority receives it.
    bool ccTouchBegan(CCTouch* /*touch*/, void* /*event*/) override { return true; }
};

// Made on first use and released only by `purgeProgressIndicator`; taking it off a scene never
// frees it.
KDActivityView* s_panel = nullptr; // retained for the run
TouchGate* s_gate = nullptr;      // registered while touch input is off
bool s_purchasing = false;

} // namespace

// Twelve rounded spokes around the middle, brightest at the top and
// fading clockwise, as white on clear.
CCSprite* spinnerSprite()
{
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const int side = static_cast<int>(std::lround(kSpinnerSize * scale));
    const float centre = side / 2.0f;
    const float inner = side * 0.22f;
    const float outer = side * 0.47f;
    const float halfWidth = side * 0.05f;
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float px = x + 0.5f - centre;
            const float py = y + 0.5f - centre;
            float alpha = 0.0f;
            for (int k = 0; k < kSpokes; ++k) {
                // Spoke 0 lies at a quarter turn, and each later one is 30 degrees further round.
                const float angle = static_cast<float>(M_PI) / 2 - k * 2 * static_cast<float>(M_PI) / kSpokes;
                const float dx = std::cos(angle);
                const float dy = std::sin(angle);
                // Clamping the projection to the spoke's ends measures the distance to a segment,
                // which rounds the spoke's ends.
                const float along = std::clamp(px * dx + py * dy, inner, outer);
                const float ex = px - along * dx;
                const float ey = py - along * dy;
                const float distance = std::sqrt(ex * ex + ey * ey);
                // Full alpha within half-width - 0.5 of the segment and none beyond half-width +
                // 0.5, which gives a one-pixel soft edge.
                const float coverage = std::clamp(halfWidth - distance + 0.5f, 0.0f, 1.0f);
                // Each spoke is 0.07 dimmer than the one before, so spoke 11 peaks at 0.23.
                alpha = std::max(alpha, coverage * (1.0f - 0.07f * k));
            }
            unsigned char* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(alpha * 255));
        }
    }
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), TexturePixelFormat::RGBA8888, static_cast<unsigned>(side),
        static_cast<unsigned>(side), CCSize(static_cast<float>(side), static_cast<float>(side)));
    CCSprite* sprite = CCSprite::spriteWithTexture(texture);
    // The sprite has the texture by now, so this release leaves the sprite as its only holder.
    texture->release();
    return sprite;
}

KDActivityView* KDActivityView::createWithSize(float width, float height)
{
    auto* view = new KDActivityView();
    if (!view->initWithSize(width, height)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

KDActivityView::~KDActivityView() = default;

bool KDActivityView::initWithSize(float width, float height)
{
    // A black layer of the given size; `addProgressIndicator` makes it window-sized.
    if (!initWithColor(kBlack, width, height)) {
        return false;
    }
    m_spinner = spinnerSprite();
    m_titleLable = CCLabelTTF::labelWithString(getLocalizedString("Loading").c_str(),
        CCSize(kLabelWidth, kLabelHeight), kCCTextAlignmentCenter, kPanelFont, kPanelFontSize);
    // A failed part leaves init false, and `createWithSize` then deletes the view.
    if (!m_spinner || !m_titleLable) {
        return false;
    }
    m_spinner->setPosition(CCPoint(width / 2, height / 2));
    addChild(m_spinner);
    m_titleLable->setPosition(CCPoint(width / 2, height / 2 - kLabelGap - kLabelHeight / 2));
    addChild(m_titleLable);
    setTouchEnabled(true);
    return true;
}

void KDActivityView::setText(const std::string& text)
{
    if (m_titleLable) {
        m_titleLable->setString(text.c_str());
    }
}

// Passes the same opacity to the spinner and label, so the fade in `addProgressIndicator` dims all
// three together.
void KDActivityView::setOpacity(GLubyte opacity)
{
    CCLayerColor::setOpacity(opacity);
    if (m_spinner) {
        m_spinner->setOpacity(opacity);
    }
    if (m_titleLable) {
        m_titleLable->setOpacity(opacity);
    }
}

// Stopping first keeps repeated entries from stacking rotations; one turn takes a second.
void KDActivityView::onEnter()
{
    CCLayerColor::onEnter();
    if (m_spinner) {
        m_spinner->stopAllActions();
        m_spinner->runAction(CCRepeatForever::create(CCRotateBy::create(kSpinnerTurnSeconds, 360.0f)));
    }
}

void KDActivityView::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The gate registers at one number above this priority, so the panel is asked first.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

// Any tap on the panel dismisses it, so a tap can end the loading state early. The retained
// `s_panel` keeps the view alive after it is removed.
bool KDActivityView::ccTouchBegan(CCTouch* /*touch*/, void* /*event*/)
{
    setUserInteractionEnabled(true);
    setIsPurchasing(false);
    removeFromParentAndCleanup(true);
    return true;
}

// Each call restarts the fade from 0 and sets the text. The panel is moved only when it is on a
// different scene from the running one.
void addProgressIndicator(const std::string& text)
{
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        report("the loading panel has no scene to show on");
        return;
    }
    if (!s_panel) {
        const CCSize screen = CCDirector::sharedDirector()->getWinSize();
        s_panel = KDActivityView::createWithSize(screen.width, screen.height);
        if (!s_panel) {
            report("the loading panel cannot be drawn");
            return;
        }
        s_panel->retain();
    }
    if (s_panel->getParent() != scene) {
        s_panel->removeFromParentAndCleanup(true);
        scene->addChild(s_panel, KDActivityView::kZOrder);
    }
    s_panel->setText(text);
    s_panel->stopAllActions();
    s_panel->setOpacity(0);
    s_panel->runAction(CCFadeTo::create(kFadeSeconds, kShownOpacity));
}

void showProgressIndicator()
{
    addProgressIndicator(getLocalizedString("Loading"));
    if (s_panel) {
        // Makes sure a panel that was hidden by `setVisible(false)` shows again when it is added.
        s_panel->setVisible(true);
    }
}

// Unlike `removeProgressIndicator`, this leaves touch input and the purchasing flag as they are.
void hideProgressIndicator()
{
    if (s_panel) {
        s_panel->removeFromParentAndCleanup(true);
    }
}

void removeProgressIndicator()
{
    hideProgressIndicator();
    setUserInteractionEnabled(true);
    setIsPurchasing(false);
}

// Null while the panel exists but is not on any scene.
KDActivityView* currentProgressIndicator() { return s_panel && s_panel->getParent() ? s_panel : nullptr; }

void setIsPurchasing(bool purchasing) { s_purchasing = purchasing; }

bool isPurchasing() { return s_purchasing; }

void setUserInteractionEnabled(bool enabled)
{
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // Nothing changes when the state already matches or when there is no dispatcher. Disabling
    // twice therefore never registers a second gate.
    if (enabled == !s_gate || !dispatcher) {
        return;
    }
    if (enabled) {
        dispatcher->removeDelegate(s_gate);
        s_gate->release();
        s_gate = nullptr;
        return;
    }
    // The gate is not autoreleased, so this reference is what the release on enabling gives up.
    s_gate = new TouchGate();
    dispatcher->addTargetedDelegate(s_gate, KDActivityView::kTouchPriority + 1, true);
}

bool isUserInteractionEnabled() { return !s_gate; }

void purgeProgressIndicator()
{
    // The only place the panel is released; the next `addProgressIndicator` then builds a new one.
    if (s_panel) {
        s_panel->removeFromParentAndCleanup(true);
        s_panel->release();
        s_panel = nullptr;
    }
}
