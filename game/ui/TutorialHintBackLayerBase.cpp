#include "game/ui/TutorialHintBackLayerBase.h"

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/textures/CCTexture2D.h"
#include "game/effects/ScreenPictures.h"
#include "game/ui/TipPanels.h"

using namespace engine2d;

TutorialHintBackLayerBase::~TutorialHintBackLayerBase()
{
    setBackgroundSprite(nullptr);
    setTextLabel(nullptr);
}

void TutorialHintBackLayerBase::setBackgroundSprite(CCSprite* background)
{
    if (background) {
        background->retain();
    }
    if (m_background) {
        m_background->release();
    }
    m_background = background;
}

void TutorialHintBackLayerBase::setTextLabel(CCLabelTTF* label)
{
    if (label) {
        label->retain();
    }
    if (m_label) {
        m_label->release();
    }
    m_label = label;
}

bool TutorialHintBackLayerBase::initWithText(const char* text)
{
    if (!CCSprite::init()) {
        return false;
    }
    setBackgroundSprite(screenPicture("ui_teach_001.png", false, "TutorialHintBackLayerBase"));
    // On the phone the panel stands right of the coin purse, where the
    // picture's width does not fit: it is narrowed, and the text takes two
    // lines at its size rather than shrink.
    if (m_background && !isPad()) {
        m_background->setScaleX(kPhoneWidth / m_background->getContentSize().width);
    }
    CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat::RGBA8888);
    setTextLabel(CCLabelTTF::labelWithString(text ? text : "",
        isPad() ? CCSize(650, 40) : CCSize(kPhoneWidth - 20, 46), kCCTextAlignmentCenter, tip_panels::kFont,
        isPad() ? 18 : 13));
    if (m_label) {
        m_label->setColor(tip_panels::kTextColour);
    }
    if (m_background) {
        addChild(m_background);
    }
    if (m_label) {
        addChild(m_label);
    }
    return true;
}

void TutorialHintBackLayerBase::setText(const char* text)
{
    if (m_label) {
        m_label->setString(text);
    }
}

void TutorialHintBackLayerBase::setOpacity(GLubyte opacity)
{
    CCSprite::setOpacity(opacity);
    if (m_background) {
        m_background->setOpacity(opacity);
    }
    if (m_label) {
        m_label->setOpacity(opacity);
    }
}

// A fade replaces the one still running: two at once would leave the
// panel as the longer one ends, a fade-out that came later undone.
void TutorialHintBackLayerBase::fadeIn()
{
    stopAllActions();
    runAction(CCFadeIn::create(0.7f));
}

void TutorialHintBackLayerBase::fadeOut()
{
    stopAllActions();
    runAction(CCFadeTo::create(0.5f, 0));
}

void TutorialHintBackLayerBase::putAway()
{
    stopAllActions();
    setOpacity(0);
}
