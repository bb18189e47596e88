/*
 * Opens and closes the notice board and builds the finger hint. initNoticeBoard picks its text
 * through takeNoticeText, which reads and updates the settings. It then puts the layer in the
 * current scene's root under a fixed tag and springs the board open. closeNoticeBoard shrinks the
 * board, after which onBoardClosed takes the layer out, drops the background texture and tells the
 * session. m_closing keeps a second close from restarting the shrink.
 */
#include "game/ui/GameNoticeLayer.h"

#include <cstdio>

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/PanelActions.h"
#include "engine2d/support/Utf8.h"

using namespace engine2d;

namespace {

constexpr const char* kBackground = "ui_gonggao_bg.png";

CCNode* sceneRoot()
{
    PlaySession* session = PlaySession::current();
    QNScene* scene = session ? session->sessionScene() : nullptr;
    // Null when there is no current session or it has no scene.
    return scene ? scene->getCCScene() : nullptr;
}

} // namespace

std::string GameNoticeLayer::takeNoticeText()
{
    const int version = getIntegerSetting("NOTICE_VERSION", 0);
    const std::string stored = readStringSetting("NOTICE_TEXT");
    // A version above the last one seen is shown once, whatever its length, and recorded as seen
    // at once. Example: NOTICE_VERSION 3 and LOOK_VERSION 2 set LOOK_VERSION to 3 and show the
    // stored text. On the next open the versions match, and the text stands only if it is long
    // enough.
    if (version > getIntegerSetting("LOOK_VERSION", 0)) {
        setIntegerSetting("LOOK_VERSION", version);
        synchronizeSettings();
        return stored;
    }
    // Length is counted in UTF-16 units, not bytes, so six non-Latin characters reach
    // kShortestNotice.
    if (Utf8::toUtf16(stored).size() >= kShortestNotice) {
        return stored;
    }
    return ShellPort::shared().getLocalizedString("DEFAULT_NOTICE");
}

void GameNoticeLayer::initNoticeBoard()
{
    CCNode* root = sceneRoot();
    if (!root) {
        return;
    }
    // init runs on every open, so one layer can be opened again after closing.
    init();
    m_closing = false;
    // A board still open in the scene gives way to this one.
    if (getParent()) {
        removeFromParentAndCleanup(true);
    }
    // Any other board left in the root under kBoardTag goes before this one is added with that
    // tag.
    root->removeChildByTag(kBoardTag, true);
    removeAllChildrenWithCleanup(true);
    m_board = CCLayer::create();
    // Starts at a fifth of its size, then springs to 1.2 in 0.15 s and settles at 1.0 in 0.08 s.
    m_board->setScale(0.2f);
    addChild(m_board);
    root->addChild(this, kBoardZ, kBoardTag);

    const std::string text = takeNoticeText();
    const bool pad = isPad();
    CCSprite* background = CCSprite::spriteWithFile(kBackground);
    CCMenuItemImage* ok = CCMenuItemImage::create(
        "ui_button_box03_01.png", "ui_button_box03_02.png", this, menu_selector(GameNoticeLayer::closeNoticeBoard));
    if (!background || !ok) {
        // A board that could not be closed would hold the game.
        report("notice board: its picture or OK button is missing; the notice is not shown");
        // onBoardClosed takes the layer out again and still tells the session, as after a normal
        // close.
        onBoardClosed();
        return;
    }
    background->setPosition(VisibleRect::center());
    m_board->addChild(background);
    const CCSize size = background->getContentSize();
    if (CCSprite* mark = CCSprite::spriteWithFile("ui_teach_002_1.png")) {
        mark->setPosition(CCPoint(0.03f * size.width, 0.85f * size.height));
        background->addChild(mark);
    }
    if (CCLabelTTF* label = CCLabelTTF::labelWithString(text.c_str(), CCSize(0.7f * size.width, 0),
            kCCTextAlignmentCenter, "Arial Rounded MT Bold", pad ? 25 : 15)) {
        // Anchored at the top, so longer text grows downward from three quarters of the board's
        // height.
        label->setAnchorPoint(CCPoint(0.5f, 1.0f));
        label->setPosition(CCPoint(0.5f * size.width, 0.75f * size.height));
        label->setColor(ccColor3B { 255, 207, 91 });
        background->addChild(label);
    }
    const CCPoint at(0.5f * size.width, 0.05f * size.height);
    ok->setPosition(at);
    ok->setScale(pad ? 0.6f : 0.8f);
    CCMenu* menu = CCMenu::createWithItem(ok);
    menu->setPosition(CCPointZero);
    background->addChild(menu);
    const std::string caption = resolvedName("font_teach_03.png");
    // The caption sits on the OK button at the same point, one level above it.
    if (CCSprite* words = CCSprite::spriteWithSpriteFrameName(caption.c_str())) {
        words->setPosition(at);
        background->addChild(words, 1);
    }
    m_board->runAction(CCSequence::create(CCScaleTo::create(0.15f, 1.2f), CCScaleTo::create(0.08f, 1.0f), nullptr));
}

void GameNoticeLayer::closeNoticeBoard(CCObject* /*sender*/)
{
    // Once closing, or with no board, further presses and back keys do nothing.
    if (m_closing || !m_board) {
        return;
    }
    m_closing = true;
    // Stops an opening spring still running, so it cannot fight the shrink.
    m_board->stopAllActions();
    m_board->runAction(CCSequence::create(CCScaleTo::create(0.08f, 1.2f), CCScaleTo::create(0.15f, 0.2f),
        CCCallFunc::create(this, callfunc_selector(GameNoticeLayer::onBoardClosed)), nullptr));
}

void GameNoticeLayer::keyBackClicked() { closeNoticeBoard(nullptr); }

void GameNoticeLayer::onBoardClosed()
{
    m_closing = false;
    // removeFromParentAndCleanup can drop the last reference; the retain keeps the layer alive
    // until the session has been told.
    retain();
    removeAllChildrenWithCleanup(true);
    m_board = nullptr;
    removeFromParentAndCleanup(true);
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kBackground);
    if (PlaySession* session = PlaySession::current()) {
        session->onNoticeClosed();
    }
    release();
}

void createFingerHint(CCNode* parent, const CCPoint& point, int z)
{
    if (!parent) {
        return;
    }
    struct Hint {
        const char* pattern;
        int frames;
        float interval;
    };
    // The circle has six frames at 0.08 s, blended additively and centred. The finger has two
    // frames at 0.24 s, anchored at the top-right and mirrored across. Missing frames are skipped,
    // yet each animation is still added.
    for (const Hint& hint : { Hint { "circle_000%d.png", 6, 0.08f }, Hint { "finger_000%d.png", 2, 0.24f } }) {
        // The finger is told apart by its frame count of two.
        const bool finger = hint.frames == 2;
        CCArray* frames = CCArray::create();
        for (int i = 1; i <= hint.frames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, hint.pattern, i);
            CCSprite* frame = CCSprite::spriteWithSpriteFrameName(name);
            if (!frame) {
                continue;
            }
            if (finger) {
                frame->setAnchorPoint(CCPoint(1.0f, 1.0f));
                frame->setScaleX(-1);
            } else {
                frame->setAnchorPoint(CCPoint(0.5f, 0.5f));
                frame->setBlendFunc(ccBlendFunc { GL_ONE, GL_ONE });
            }
            frames->addObject(frame);
        }
        auto* animation = new CSpriteAnimationLayer(frames, hint.interval);
        // Autoreleased, so the parent's addChild keeps it alive.
        animation->autorelease();
        animation->setPosition(point);
        parent->addChild(animation, z);
    }
}
