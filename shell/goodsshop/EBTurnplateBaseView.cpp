/*
 * Drives the prize-wheel pop-up. onNodeLoaded picks up its layout parts, onceInitlayer readies it
 * for each showing, and its draw button asks the delegate to run the lottery. beginAction
 * schedules tick, which turns the picture 45 degrees a step: the steps speed up, then, once
 * prepareToStop has given the answer and about five seconds of steps have passed, slow down until
 * a wait reaches 0.6 s. endAction stops the tick, shows the answer, pulses it and, when it is too
 * wide for the label, scrolls it one character at a time. The delegate hears each spin's start and
 * end, so the shop's buttons are off during a spin.
 */
#include "shell/goodsshop/EBTurnplateBaseView.h"

#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/DeviceProfile.h"
#include "shell/PlatformFunctions.h"
#include "shell/goodsshop/EBGoodsShopText.h"
#include "shell/goodsshop/EBProductViewDelegate.h"
#include "shell/ViewWidgets.h"

using namespace engine2d;

namespace {

constexpr const char* kHubResting = "button_b2b_go_01.png";
constexpr const char* kHubRunning = "button_b2b_go_02.png";
constexpr const char* kRunTitle = "抽    奖";
constexpr const char* kAgainTitle = "再    来";
constexpr const char* kReadyText = "准备";
constexpr const char* kDrawingText = "抽奖中......";
// Eight steps make a full turn.
constexpr float kStepDegrees = 45.0f;
constexpr float kConditionFontSize = 26.0f;
constexpr float kResultFontSize = 28.0f;
constexpr ccColor3B kConditionColour = { 255, 230, 120 };
// The width, in points, that the hub button is scaled to.
constexpr float kHubSide = 92.0f;

// The number of characters (code points) of a UTF-8 text.
size_t characterCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text) {
        // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx); two three-byte
        // characters, six bytes in all, count 2.
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The text with its first character moved to its end.
std::string rotateFirstCharacter(const std::string& text)
{
    size_t length = 1;
    // The first character's length is 1 plus the continuation bytes after it, so a three-byte
    // character moves whole; the text must not be empty, and startTextAnimation only calls this
    // with at least two characters.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return text.substr(length) + text.substr(0, length);
}

} // namespace

// Hands the layout loader the names of the members it must fill.
void EBTurnplateBaseView::registerMemberSetters() { registerLayoutMembers(kMemberNames); }

void EBTurnplateBaseView::onNodeLoaded()
{
    EBPopViewBase::onNodeLoaded();
    // The anchor at the centre lets showTurnPlate put the wheel's middle at the body's centre.
    setIsRelativeAnchorPoint(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_onRotateImage = layoutMember(kOnRotateImage);
    m_btnGo = dynamic_cast<CCMenuItemSprite*>(layoutMember(kBtnGo));
    m_btnRun = dynamic_cast<CCMenuItemSprite*>(layoutMember(kBtnRun));
    m_btnCancel = dynamic_cast<CCMenuItemSprite*>(layoutMember(kBtnCancel));
    // The condition label gets the interface width less 40 points.
    m_conditionLable = EBGoodsShopText::labelAt(layoutMember(kConditionLable), m_interfaceSize.width - 40, kConditionFontSize);
    if (CCNode* place = layoutMember(kResultLable)) {
        // One line: a longer answer scrolls through it.
        m_resultLable = CCLabelTTF::labelWithString(kReadyText, CCSize(kResultLabelWidth, kResultFontSize * 1.5f),
            kCCTextAlignmentCenter, EBGoodsShopText::kFont, kResultFontSize);
        if (m_resultLable) {
            place->addChild(m_resultLable);
        }
    }
    // The steps below use every part, so a layout lacking one stops here.
    if (!hasParts()) {
        return;
    }
    m_conditionLable->setColor(kConditionColour);
    ViewWidgets::addCaption(m_btnRun, kRunTitle);
    // The hub's pictures are the game's own, of another size.
    if (const float side = m_btnGo->getContentSize().width; side > 0) {
        m_btnGo->setScale(kHubSide / side);
    }
    m_hubPicture = kHubResting;
    // The wheel starts at rest, with its buttons on and the resting hub.
    reset();
}

bool EBTurnplateBaseView::hasParts() const
{
    return m_onRotateImage && m_btnGo && m_btnRun && m_btnCancel && m_conditionLable && m_resultLable;
}

void EBTurnplateBaseView::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    // A sender that is not a node is dispatched as tag 0.
    switch (item ? item->getTag() : 0) {
    case kRun:
        runPlate(sender);
        break;
    case kCancel:
        dismissTurnPlateView(sender);
        break;
    case kGo:
        go(sender);
        break;
    default:
        break;
    }
}

void EBTurnplateBaseView::setHubPicture(const char* picture)
{
    m_hubPicture = picture;
    ViewWidgets::setButtonPicture(m_btnGo, picture);
}

void EBTurnplateBaseView::onceInitlayer()
{
    // The hub's place is worked out only on the first showing; each showing resets the draw
    // caption, the ready text, the answer and the luck, so an earlier answer does not linger.
    if (!m_bOnceInit) {
        // The picture turns about the hub.
        const CCPoint hub = m_btnGo->getParent()->convertToWorldSpace(m_btnGo->getPosition());
        m_onRotateImage->setPosition(m_onRotateImage->getParent()->convertToNodeSpace(hub));
        m_bOnceInit = true;
    }
    ViewWidgets::caption(m_btnRun)->setString(kRunTitle);
    m_resultLable->setString(kReadyText);
    m_resultStr.clear();
    m_bLucky = false;
}

void EBTurnplateBaseView::popOut(const std::string& condition) { m_conditionLable->setString(condition.c_str()); }

void EBTurnplateBaseView::runPlate(CCObject* /*sender*/)
{
    // The spin is not started here: the controller starts it through beginAction, and only if the
    // product view accepts the draw.
    if (m_delegate) {
        m_delegate->runLottery();
    }
}

void EBTurnplateBaseView::reset()
{
    // Keeping the angle under 360 leaves the drawn turn the same and the sum bounded.
    m_angle %= 360;
    m_time = 0.0f;
    m_run = false;
    // Each spin starts with 0.5 s between steps.
    m_fWaitTime = 0.5f;
    m_bTimeChange = false;
    m_bGetStop = false;
    setHubPicture(kHubResting);
    m_btnRun->setEnabled(true);
    m_btnCancel->setEnabled(true);
}

void EBTurnplateBaseView::beginAction()
{
    if (m_delegate) {
        // The delegate turns the shop's buttons off; the wheel's own run and cancel go off below,
        // which also makes the back key do nothing during the spin.
        m_delegate->beginAction();
    }
    reset();
    m_btnRun->setEnabled(false);
    m_btnCancel->setEnabled(false);
    m_bShowEnd = false;
    m_bLucky = false;
    m_resultLable->setString(kDrawingText);
    // Stops any answer still scrolling or pulsing from the last spin.
    unschedule(schedule_selector(EBTurnplateBaseView::startTextAnimation));
    m_resultLable->stopAllActions();
    m_resultLable->setScale(1.0f);
    m_steps = 0;
    m_clock = 0.0;
    // The first step comes 0.2 s after the start.
    m_nextStepAt = 0.2;
    // A spin already running keeps its one scheduled tick; only its counters restart.
    if (!m_spinning) {
        m_spinning = true;
        schedule(schedule_selector(EBTurnplateBaseView::tick));
    }
}

void EBTurnplateBaseView::tick(float dt)
{
    m_clock += dt;
    // A long frame may owe more than one step.
    while (m_spinning && m_clock >= m_nextStepAt) {
        // endAction clears m_spinning, which ends this loop in the same frame.
        action();
    }
}

void EBTurnplateBaseView::action()
{
    // The first step only starts the run: it counts 0.5 s, shows the running hub and waits 0.5 s
    // before the first turn.
    if (!m_run) {
        m_time += 0.5f;
        m_run = true;
        setHubPicture(kHubRunning);
    } else {
        // Waits grow past 0.5 only once the slowdown has begun, so a wait of 0.6 or more means the
        // slowdown is over and the spin ends without a further turn.
        if (m_fWaitTime >= 0.6f) {
            endAction();
            return;
        }
        m_time += m_fWaitTime;
        // m_time adds up the waits, so slowing starts only after about five seconds of turning and
        // once the answer is in; m_bTimeChange stays set until reset.
        if (m_time > 5.0f && m_bGetStop) {
            m_bTimeChange = true;
        }
        m_angle += static_cast<int>(kStepDegrees);
        ++m_steps;
        m_onRotateImage->setRotation(static_cast<float>(m_angle));
        playSoundEffect("turnRun.mp3");
        // Example: the waits run 0.5, 0.45, 0.4 and so on down to about 0.1, then grow by 0.05 a
        // step once slowing starts, until the wait reaches 0.6.
        if (m_bTimeChange) {
            m_fWaitTime += 0.05f;
        } else if (m_fWaitTime > 0.1f) {
            m_fWaitTime -= 0.05f;
        }
    }
    // The next step is timed from the last step's due time, not from the clock, so late frames
    // don't stretch the spin.
    m_nextStepAt += static_cast<double>(m_fWaitTime);
}

void EBTurnplateBaseView::prepareToStop(const std::string& result, bool lucky)
{
    // Only arms the stop: the spin goes on until m_time also passes five seconds and the slowdown
    // has run.
    m_bGetStop = true;
    m_resultStr = result;
    m_bLucky = lucky;
}

void EBTurnplateBaseView::endAction()
{
    m_spinning = false;
    // The tick goes first, so no step runs after the answer is shown.
    unschedule(schedule_selector(EBTurnplateBaseView::tick));
    if (m_delegate) {
        m_delegate->endAction();
    }
    reset();
    ViewWidgets::caption(m_btnRun)->setString(kAgainTitle);
    m_resultLable->setString(m_resultStr.c_str());
    m_bShowEnd = true;
    // A fresh scroll will pad the new answer once more.
    m_bTextRun = false;
    playSoundEffect(m_bLucky ? "turnSucceed.mp3" : "turnFailed.mp3");
    stattEndTextAnimation();
    const float perCharacter
        = deviceProfile().tablet ? kTabletPointsPerCharacter : kPhonePointsPerCharacter;
    // The answer's width is guessed as its character count times a per-device width; only an
    // answer wider than the label scrolls, every 0.4 s after a 1 s delay, until startTextAnimation
    // stops itself.
    if (kResultLabelWidth < static_cast<float>(characterCount(m_resultStr)) * perCharacter) {
        schedule(schedule_selector(EBTurnplateBaseView::startTextAnimation), 0.4f, kCCRepeatForever, 1.0f);
    }
}

void EBTurnplateBaseView::stattEndTextAnimation()
{
    // Shrinks to 0.9 over 0.2 s and snaps back, three times: 0.6 s in all.
    CCFiniteTimeAction* pulse
        = CCSequence::createWithTwoActions(CCScaleTo::create(0.2f, 0.9f), CCScaleTo::create(0.0f, 1.0f));
    m_resultLable->runAction(CCRepeat::create(pulse, 3));
}

void EBTurnplateBaseView::startTextAnimation(float /*dt*/)
{
    // The scroll stops itself for an answer of fewer than two characters, or once beginAction has
    // cleared m_bShowEnd for a new spin.
    if (characterCount(m_resultStr) < 2 || !m_bShowEnd) {
        unschedule(schedule_selector(EBTurnplateBaseView::startTextAnimation));
        return;
    }
    if (!m_bTextRun) {
        // Ten spaces are added once, so the answer's end and its start are apart as it wraps
        // round.
        m_resultStr += "          ";
        m_bTextRun = true;
    }
    m_resultStr = rotateFirstCharacter(m_resultStr);
    m_resultLable->setString(m_resultStr.c_str());
}

void EBTurnplateBaseView::keyBackClicked()
{
    // The cancel button is off during a spin, so the back key closes the wheel only at rest.
    if (m_btnCancel && m_btnCancel->isEnabled()) {
        dismissTurnPlateView();
    }
}

void EBTurnplateBaseView::dismissTurnPlateView(CCObject* /*sender*/)
{
    // Turns the shop's buttons back on as the wheel leaves.
    actionSheetDashOutAnimationWithUIView(this);
    if (m_delegate) {
        m_delegate->endAction();
    }
}
