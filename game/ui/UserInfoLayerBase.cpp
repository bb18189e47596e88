/*
 * Holds the player info panel that the CCB reader builds. The class is registered with the factory
 * so the reader can create the root. The reader then calls the setters from registerMemberSetters,
 * which store the named layout nodes in m_members. onNodeLoaded builds the level label, its slot
 * and the experience fill at the level point, then sets m_initialised. The refresh calls do
 * nothing before that flag is set. Each refresh acts only when the title or level differs from the
 * one shown.
 */
#include "game/ui/UserInfoLayerBase.h"

#include <cstdio>
#include <utility>

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CClassFactory.h"
#include "game/player/GameCenterManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/ui/ProcessDef.h"
#include "game/ui/ProcessSprite.h"
#include "game/ui/StaticGameUIBase.h"

using namespace engine2d;

namespace {

constexpr const char* kLevelDigits = "ui_text_03.png";
constexpr const char* kLevelSlot = "ui_slot_01.png";
constexpr float kButtonRestSeconds = 10.0f;
constexpr float kButtonTurnSeconds = 5.0f;

} // namespace

// Only the title picture and the fill carry the panel's own extra reference. Other members are
// held by the node tree alone.
UserInfoLayerBase::~UserInfoLayerBase()
{
    if (m_titleSprite) {
        m_titleSprite->release();
    }
    if (m_experienceFill) {
        m_experienceFill->release();
    }
}

CCObject* UserInfoLayerBase::createInstance() { return new UserInfoLayerBase(); }

void UserInfoLayerBase::registerClasses()
{
    CClassFactory::getInstance()->registerClass("UserInfoLayerBase", &UserInfoLayerBase::createInstance);
}

UserInfoLayerBase* UserInfoLayerBase::createFromLayout()
{
    // The reader creates the root by its class name, so registration must come before reading.
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(kLayoutFile);
    auto* panel = dynamic_cast<UserInfoLayerBase*>(root);
    // A null root gives null without a report here. A root of another class is reported and also
    // gives null.
    if (root && !panel) {
        report("%s: its root is not a player info panel; no player info", kLayoutFile);
    }
    return panel;
}

// One instantiation per member index. An owner that is not a panel is ignored.
template <int Which> void UserInfoLayerBase::storeMember(CObject* owner, CCNode* node)
{
    if (auto* panel = dynamic_cast<UserInfoLayerBase*>(owner)) {
        panel->m_members[Which] = node;
    }
}

void UserInfoLayerBase::registerMemberSetters()
{
    // The fold maps each index 0 … kMemberCount − 1 to its setter. For example, "setm_LevelPoint"
    // maps to storeMember<1> and "setbtnShowAchievements" to storeMember<0>.
    [this]<int... Which>(std::integer_sequence<int, Which...>)
    {
        ((m_memberSetters[std::string("set") + kMemberNames[Which]] = &UserInfoLayerBase::storeMember<Which>),
            ...);
    }
    (std::make_integer_sequence<int, kMemberCount>());
}

CCPoint UserInfoLayerBase::memberPosition(Member which) const
{
    // A member the layout lacks gives the zero point, so whatever is placed there sits at the
    // panel's corner.
    return m_members[which] ? m_members[which]->getPosition() : CCPointZero;
}

void UserInfoLayerBase::onNodeLoaded()
{
    // If init fails, m_initialised stays false and every refresh returns at once.
    if (!init()) {
        return;
    }
    for (int which = 0; which < kMemberCount; ++which) {
        if (!m_members[which]) {
            report("%s has no member %s; what it places stays at the panel's corner", kLayoutFile,
                kMemberNames[which]);
        }
    }
    if (CCNode* button = m_members[kAchievementsButton]) {
        button->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::createWithTwoActions(
            CCDelayTime::create(kButtonRestSeconds), CCRotateBy::create(kButtonTurnSeconds, 360)))));
    }
    // The label shows the real level, but the shown level starts at 1. A player loaded at level 5
    // therefore sees the level effect play on the first refresh.
    m_shownLevel = 1;
    const CCPoint levelPoint = memberPosition(kLevelPoint);
    char level[16];
    std::snprintf(level, sizeof level, "%d", PlayerActorBase::sharedPlayerActor()->getLevel());
    const bool pad = isPad();
    // The digits sit in one image, starting at '0', at 21 × 31 points per glyph on the tablet and
    // 13 × 20 on the phone.
    m_levelLabel = CCLabelAtlas::labelWithString(level, kLevelDigits, pad ? 21 : 13, pad ? 31 : 20, '0');
    if (m_levelLabel) {
        m_levelLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
        m_levelLabel->setPosition(levelPoint);
        addChild(m_levelLabel, kLevelZ);
    }
    if (CCSprite* slot = CCSprite::spriteWithFile(kLevelSlot)) {
        slot->setPosition(levelPoint);
        addChild(slot, kSlotZ);
    }
    auto* fill = new ProcessSprite();
    if (fill->initWithDef(ProcessDef::create())) {
        setExperienceFill(fill);
        fill->setPosition(levelPoint);
        addChild(fill, kFillZ);
    }
    fill->release();
    m_initialised = true;
}

void UserInfoLayerBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    // Only the item tagged kAchievementsButtonTag acts, and a sender that is not a node is
    // ignored.
    if (!item || item->getTag() != kAchievementsButtonTag) {
        return;
    }
    // With no game scene set, the achievements always open.
    if (m_gameScene && (m_gameScene->isPaused() || m_gameScene->isNoticeOpen() || m_gameScene->isTutorial())) {
        return;
    }
    wrapper::GameCenterManager::sharedManager()->showAchievements();
}

void UserInfoLayerBase::setTitleSprite(CCSprite* sprite)
{
    // Returning here on the same sprite keeps it from being released, and possibly freed, before
    // being retained again.
    if (sprite == m_titleSprite) {
        return;
    }
    if (m_titleSprite) {
        m_titleSprite->removeFromParentAndCleanup(true);
        m_titleSprite->release();
    }
    m_titleSprite = sprite;
    if (m_titleSprite) {
        m_titleSprite->retain();
        addChild(m_titleSprite);
    }
}

void UserInfoLayerBase::setExperienceFill(ProcessSprite* fill)
{
    // Retaining the new fill before releasing the old one keeps a fill passed twice alive.
    if (fill) {
        fill->retain();
    }
    if (m_experienceFill) {
        m_experienceFill->release();
    }
    m_experienceFill = fill;
}

void UserInfoLayerBase::refreshLevelAndExp()
{
    if (!m_initialised) {
        return;
    }
    refreshTitle();
    refreshLevel();
    refreshExperience();
}

void UserInfoLayerBase::refreshTitle()
{
    const char* title = PlayerActorBase::sharedPlayerActor()->updateTitle();
    // A null or unchanged title does nothing. Because of the early return here, a missing picture
    // is reported only on the frame the name changes.
    if (!title || m_titleName == title) {
        return;
    }
    // The name is kept even when its picture is missing, so that the
    // panel says so once rather than every frame.
    m_titleName = title;
    CCSprite* sprite = StaticGameUIBase::picture(title);
    if (!sprite) {
        report("the title picture %s is missing; the panel keeps the title it shows", title);
        return;
    }
    sprite->setPosition(memberPosition(kTitlePoint));
    setTitleSprite(sprite);
}

void UserInfoLayerBase::refreshLevel()
{
    const int level = PlayerActorBase::sharedPlayerActor()->getLevel();
    // The effect plays only when the level changes, never on a frame with the same level.
    if (level == m_shownLevel) {
        return;
    }
    m_shownLevel = level;
    if (m_levelLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", level);
        m_levelLabel->setString(text);
    }
    // The effect removes itself when finished, so repeated level-ups do not pile up children.
    if (CCParticleSystemQuad* effect = CCParticleSystemQuad::particleWithFile(kLevelEffect)) {
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(memberPosition(kLevelPoint));
        addChild(effect, kLevelEffectZ);
    }
}

void UserInfoLayerBase::refreshExperience()
{
    if (!m_experienceFill || !m_experienceFill->getDef()) {
        return;
    }
    const PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    const int start = player->getLevelStartExp();
    ProcessDef* def = m_experienceFill->getDef();
    // Both values are taken relative to the level's start. With a start of 100, a next level at
    // 250 and experience of 175, the max is 150 and the value 75, so the fill is half full.
    def->setMax(player->getNextLevelExp() - start);
    def->setValue(player->getExperience() - start);
    m_experienceFill->updateFill();
}
