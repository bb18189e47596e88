#include "game/ui/TutorialHintLayer.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ui/CTipBase.h"

using namespace engine2d;

TutorialHintLayer* TutorialHintLayer::create(const char* text, CCObject* target, SEL_CallFunc onClose)
{
    auto* layer = new TutorialHintLayer();
    if (!layer->init(text, target, onClose)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TutorialHintLayer::init(const char* text, CCObject* target, SEL_CallFunc onClose)
{
    if (!CCLayer::init()) {
        return false;
    }
    m_text = text ? text : "";
    m_target.set(target, isRunning());
    m_onClose = onClose;
    buildTipBox();
    m_closable = false;
    return true;
}

void TutorialHintLayer::buildTipBox()
{
    const bool english = CCApplication::getCurrentLanguageCode() == "en";
    const float fontSize = isPad() ? (english ? 22 : 26) : 13;
    CTipBase* box = CTipBase::createWithText(isPad() ? 380 : 200, m_text.c_str(), fontSize);
    if (!box) {
        return;
    }
    box->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Above the middle and right of the coin purse, which stands at the top
    // of the left column: on the tablet at the height of half the width; on
    // the phone, where the purse comes up close under the top row of
    // buttons, its top just under that row, beside the purse.
    const CCRect visible = VisibleRect::getVisibleRect();
    if (isPad()) {
        box->setPosition(CCPoint(visible.origin.x + kTabletBoxX, visible.origin.y + visible.size.width * 0.5f));
    } else {
        const float height = box->getContentSize().height * box->getScaleY();
        box->setPosition(
            CCPoint(visible.origin.x + kPhoneBoxX, visible.getMaxY() - kPhoneTopRow - height * 0.5f));
    }
    addChild(box);
}

void TutorialHintLayer::onEnter()
{
    CCLayer::onEnter();
    m_target.enter();
    runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kClosableAfter),
        CCCallFunc::create(this, callfunc_selector(TutorialHintLayer::becomeClosable))));
}

void TutorialHintLayer::onExit()
{
    m_target.exit();
    CCLayer::onExit();
}

void TutorialHintLayer::becomeClosable() { m_closable = true; }

void TutorialHintLayer::keyBackClicked()
{
    if (isClosable()) {
        close();
    }
}

void TutorialHintLayer::close()
{
    if (CCObject* target = m_target.held(); target && m_onClose) {
        (target->*m_onClose)();
    }
    removeAllChildrenWithCleanup(true);
    retain();
    removeFromParentAndCleanup(true);
    release();
}
