/*
 * Builds and runs the toast: defaultView creates a 150-point square node holding a rounded dark
 * panel and two labels, the grey one a point lower as a shadow. show reparents the node onto the
 * running scene and runs a fade-in whose end starts the live timer; the timer calls dismiss, whose
 * fade-out ends by removing the node. m_alreadyOnScreen gates show and dismiss, and onExit clears
 * it when a scene change removes the toast early.
 */
#include "shell/RemindIndicator.h"

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/misc_nodes/RoundedPanel.h"

using namespace engine2d;

namespace {

constexpr float kDefaultSize = 150.0f;
constexpr float kCornerRadius = 15.0f;
constexpr ccColor4B kBackground = { 0, 0, 0, 153 };
constexpr const char* kToastFont = "Arial Rounded MT Bold";
constexpr float kToastFontSize = 18.0f;
constexpr ccColor3B kShadow = { 64, 64, 64 };
constexpr float kEaseRate = 2.0f;

} // namespace

RemindIndicator* RemindIndicator::defaultView()
{
    auto* toast = new RemindIndicator();
    // On failure the object is deleted directly rather than autoreleased, since nothing else holds
    // it yet.
    if (!toast->initWithSize(kDefaultSize, kDefaultSize)) {
        delete toast;
        return nullptr;
    }
    toast->autorelease();
    return toast;
}

RemindIndicator::~RemindIndicator() = default;

bool RemindIndicator::initWithSize(float width, float height)
{
    setContentSize(CCSize(width, height));
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_panel = RoundedPanel::create(width, height, kCornerRadius, kBackground);
    if (!m_panel) {
        return false;
    }
    m_panel->setPosition(CCPoint(width / 2, height / 2));
    addChild(m_panel);
    // The placeholder text is replaced by showWithString; both labels share size and font so they
    // wrap the same way.
    m_shadowLabel = CCLabelTTF::labelWithString("Amuse me", CCSize(width, height), kCCTextAlignmentCenter, kToastFont, kToastFontSize);
    m_indicatorLabel = CCLabelTTF::labelWithString("Amuse me", CCSize(width, height), kCCTextAlignmentCenter, kToastFont, kToastFontSize);
    if (!m_shadowLabel || !m_indicatorLabel) {
        return false;
    }
    m_shadowLabel->setColor(kShadow);
    // One point below the text so it reads as a drop shadow.
    m_shadowLabel->setPosition(CCPoint(width / 2, height / 2 - 1));
    m_indicatorLabel->setPosition(CCPoint(width / 2, height / 2));
    addChild(m_shadowLabel);
    addChild(m_indicatorLabel);
    return true;
}

void RemindIndicator::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    // Pushes the opacity to every part, so fade actions on this node fade the panel and both
    // labels together; a part still null is skipped.
    for (CCRGBAProtocol* part : { static_cast<CCRGBAProtocol*>(m_panel), static_cast<CCRGBAProtocol*>(m_shadowLabel),
             static_cast<CCRGBAProtocol*>(m_indicatorLabel) }) {
        if (part) {
            part->setOpacity(opacity);
        }
    }
}

void RemindIndicator::showWithString(const std::string& text)
{
    // Both labels are made together in initWithSize, so checking one covers the shadow as well.
    if (m_indicatorLabel) {
        m_indicatorLabel->setString(text.c_str());
        m_shadowLabel->setString(text.c_str());
    }
    show();
}

CCNode* RemindIndicator::superViewShouldAdd() { return CCDirector::sharedDirector()->getRunningScene(); }

void RemindIndicator::suitToCenter()
{
    const CCSize screen = CCDirector::sharedDirector()->getWinSize();
    setPosition(CCPoint(screen.width / 2, screen.height / 2));
}

void RemindIndicator::show()
{
    // A show during the fade-in passes this check, since the flag is only set when the fade-in
    // ends, and restarts the fade from zero.
    if (m_alreadyOnScreen) {
        return;
    }
    CCNode* parent = superViewShouldAdd();
    if (!parent) {
        report("a toast has no scene to show on");
        return;
    }
    // Kept alive while it moves from the old place to the new.
    retain();
    // Removing with cleanup stops running actions and schedules, which are started again below.
    if (getParent()) {
        removeFromParentAndCleanup(true);
    }
    parent->addChild(this, kZOrder);
    release();
    suitToCenter();
    stopAllActions();
    // Starts fully transparent so the fade to 255 spans the whole fade-in time.
    setOpacity(0);
    runAction(CCSequence::createWithTwoActions(
        CCEaseOut::create(CCFadeTo::create(static_cast<float>(m_fadeInTime), 255), kEaseRate),
        CCCallFunc::create(this, callfunc_selector(RemindIndicator::viewDidFadeIn))));
}

void RemindIndicator::viewDidFadeIn()
{
    m_alreadyOnScreen = true;
    // A timer left from an earlier show is dropped so only one countdown runs.
    if (m_liveTimerRunning) {
        unschedule(schedule_selector(RemindIndicator::liveTimerFired));
    }
    m_liveTimerRunning = true;
    // Fires after m_liveDuration seconds (0.7 by default) and unschedules itself in
    // liveTimerFired.
    schedule(schedule_selector(RemindIndicator::liveTimerFired), static_cast<float>(m_liveDuration), 0, 0.0f);
}

void RemindIndicator::liveTimerFired(float /*dt*/)
{
    unschedule(schedule_selector(RemindIndicator::liveTimerFired));
    m_liveTimerRunning = false;
    dismiss();
}

void RemindIndicator::dismiss()
{
    // A toast still fading in is not dismissed.
    if (!m_alreadyOnScreen) {
        return;
    }
    stopAllActions();
    runAction(CCSequence::createWithTwoActions(
        CCEaseIn::create(CCFadeTo::create(static_cast<float>(m_fadeOutTime), 0), kEaseRate),
        CCCallFunc::create(this, callfunc_selector(RemindIndicator::viewDidFadeOut))));
}

void RemindIndicator::viewDidFadeOut()
{
    m_alreadyOnScreen = false;
    // Removal runs onExit, which also clears the timer flag.
    removeFromParentAndCleanup(true);
}

void RemindIndicator::onExit()
{
    // Cleared here because a scene change removes the toast without its fade-out, and show would
    // otherwise refuse to appear again.
    m_alreadyOnScreen = false;
    m_liveTimerRunning = false;
    CCNode::onExit();
}
