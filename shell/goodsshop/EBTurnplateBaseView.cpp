#include "shell/goodsshop/EBTurnplateBaseView.h"

#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/DeviceProfile.h"
#include "shell/PlatformFunctions.h"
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
constexpr float kStepDegrees = 45.0f;
// The wheel's hub, and the length of its spokes.
const CCPoint kHub(190.0f, 215.0f);
constexpr float kSpoke = 160.0f;

// The number of characters (code points) of a UTF-8 text.
size_t characterCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The text with its first character moved to its end.
std::string rotateFirstCharacter(const std::string& text)
{
    size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return text.substr(length) + text.substr(0, length);
}

} // namespace

bool EBTurnplateBaseView::init()
{
    if (!EBPopViewBase::init()) {
        return false;
    }
    setContentSize(CCSize(kWidth, kHeight));
    setIsRelativeAnchorPoint(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    buildWheel();
    reset();
    return m_btnRun && m_btnCancel && m_btnGo && m_resultLable && m_conditionLable;
}

void EBTurnplateBaseView::buildWheel()
{
    if (CCLayerColor* back = ViewWidgets::panel({ 18, 38, 78, 240 }, kWidth, kHeight)) {
        back->setPosition(CCPoint(kWidth / 2, kHeight / 2));
        addChild(back, -1);
    }
    // Eight spokes in two colours: the turning picture.
    m_onRotateImage = CCNode::create();
    const ccColor4B colours[2] = { { 240, 190, 40, 255 }, { 210, 50, 50, 255 } };
    for (int i = 0; i < 8; ++i) {
        if (CCLayerColor* spoke = ViewWidgets::panel(colours[i % 2], kSpoke, 54)) {
            spoke->setAnchorPoint(CCPoint(0.0f, 0.5f));
            spoke->setRotation(static_cast<float>(i) * kStepDegrees);
            m_onRotateImage->addChild(spoke);
        }
    }
    m_onRotateImage->setPosition(kHub);
    addChild(m_onRotateImage);
    // The pointer over the rim, pointing down at the wheel.
    if (CCLayerColor* pointer = ViewWidgets::panel({ 255, 255, 255, 255 }, 30, 30)) {
        pointer->setRotation(45.0f);
        pointer->setPosition(CCPoint(kHub.x, kHub.y + kSpoke + 12.0f));
        addChild(pointer, 2);
    }
    CCMenu* buttons = ViewWidgets::menu();
    m_btnGo = ViewWidgets::pictureButton(kHubResting, "", 72, 72, this, menu_selector(EBTurnplateBaseView::go));
    m_btnRun = ViewWidgets::button(kRunTitle, 170, 60, { 235, 120, 20 }, this,
        menu_selector(EBTurnplateBaseView::runPlate));
    m_btnCancel = ViewWidgets::button("关    闭", 170, 60, { 90, 100, 120 }, this,
        menu_selector(EBTurnplateBaseView::dismissTurnPlateView));
    m_conditionLable = ViewWidgets::label("", 24, { 255, 230, 120 });
    m_resultLable = CCLabelTTF::labelWithString(
        kReadyText, CCSize(kResultLabelWidth, 40), kCCTextAlignmentCenter, ViewWidgets::kFont, 26);
    if (!buttons || !m_btnGo || !m_btnRun || !m_btnCancel || !m_conditionLable || !m_resultLable) {
        return;
    }
    m_hubPicture = kHubResting;
    m_btnGo->setPosition(kHub);
    m_btnRun->setPosition(CCPoint(430, 170));
    m_btnCancel->setPosition(CCPoint(430, 85));
    buttons->addChild(m_btnGo);
    buttons->addChild(m_btnRun);
    buttons->addChild(m_btnCancel);
    addChild(buttons, 3);
    m_conditionLable->setPosition(CCPoint(kWidth / 2, kHeight - 24));
    addChild(m_conditionLable, 3);
    m_resultLable->setPosition(CCPoint(400, 300));
    addChild(m_resultLable, 3);
}

void EBTurnplateBaseView::setHubPicture(const char* picture)
{
    m_hubPicture = picture;
    ViewWidgets::setButtonPicture(m_btnGo, picture);
}

void EBTurnplateBaseView::onceInitlayer()
{
    if (!m_bOnceInit) {
        // The picture turns about the hub.
        m_onRotateImage->setPosition(m_btnGo->getPosition());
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
    if (m_delegate) {
        m_delegate->runLottery();
    }
}

void EBTurnplateBaseView::reset()
{
    m_angle %= 360;
    m_time = 0.0f;
    m_run = false;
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
        m_delegate->beginAction();
    }
    reset();
    m_btnRun->setEnabled(false);
    m_btnCancel->setEnabled(false);
    m_bShowEnd = false;
    m_bLucky = false;
    m_resultLable->setString(kDrawingText);
    unschedule(schedule_selector(EBTurnplateBaseView::startTextAnimation));
    m_resultLable->stopAllActions();
    m_resultLable->setScale(1.0f);
    m_steps = 0;
    m_clock = 0.0;
    m_nextStepAt = 0.2;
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
        action();
    }
}

void EBTurnplateBaseView::action()
{
    if (!m_run) {
        m_time += 0.5f;
        m_run = true;
        setHubPicture(kHubRunning);
    } else {
        if (m_fWaitTime >= 0.6f) {
            endAction();
            return;
        }
        m_time += m_fWaitTime;
        if (m_time > 5.0f && m_bGetStop) {
            m_bTimeChange = true;
        }
        m_angle += static_cast<int>(kStepDegrees);
        ++m_steps;
        m_onRotateImage->setRotation(static_cast<float>(m_angle));
        playSoundEffect("turnRun.mp3");
        if (m_bTimeChange) {
            m_fWaitTime += 0.05f;
        } else if (m_fWaitTime > 0.1f) {
            m_fWaitTime -= 0.05f;
        }
    }
    m_nextStepAt += static_cast<double>(m_fWaitTime);
}

void EBTurnplateBaseView::prepareToStop(const std::string& result, bool lucky)
{
    m_bGetStop = true;
    m_resultStr = result;
    m_bLucky = lucky;
}

void EBTurnplateBaseView::endAction()
{
    m_spinning = false;
    unschedule(schedule_selector(EBTurnplateBaseView::tick));
    if (m_delegate) {
        m_delegate->endAction();
    }
    reset();
    ViewWidgets::caption(m_btnRun)->setString(kAgainTitle);
    m_resultLable->setString(m_resultStr.c_str());
    m_bShowEnd = true;
    m_bTextRun = false;
    playSoundEffect(m_bLucky ? "turnSucceed.mp3" : "turnFailed.mp3");
    stattEndTextAnimation();
    const float perCharacter
        = deviceProfile().tablet ? kTabletPointsPerCharacter : kPhonePointsPerCharacter;
    if (kResultLabelWidth < static_cast<float>(characterCount(m_resultStr)) * perCharacter) {
        schedule(schedule_selector(EBTurnplateBaseView::startTextAnimation), 0.4f, kCCRepeatForever, 1.0f);
    }
}

void EBTurnplateBaseView::stattEndTextAnimation()
{
    CCFiniteTimeAction* pulse
        = CCSequence::createWithTwoActions(CCScaleTo::create(0.2f, 0.9f), CCScaleTo::create(0.0f, 1.0f));
    m_resultLable->runAction(CCRepeat::create(pulse, 3));
}

void EBTurnplateBaseView::startTextAnimation(float /*dt*/)
{
    if (characterCount(m_resultStr) < 2 || !m_bShowEnd) {
        unschedule(schedule_selector(EBTurnplateBaseView::startTextAnimation));
        return;
    }
    if (!m_bTextRun) {
        m_resultStr += "          ";
        m_bTextRun = true;
    }
    m_resultStr = rotateFirstCharacter(m_resultStr);
    m_resultLable->setString(m_resultStr.c_str());
}

void EBTurnplateBaseView::dismissTurnPlateView(CCObject* /*sender*/)
{
    actionSheetDashOutAnimationWithUIView(this);
    if (m_delegate) {
        m_delegate->endAction();
    }
}
