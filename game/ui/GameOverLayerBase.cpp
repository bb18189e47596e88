/*
 * Builds the game-over panel from its layout file, sends its two buttons to the shown fight scene
 * and writes each player's score above a button. registerClasses must run before the layout is
 * read, so that the reader can make the panel. registerMemberSetters maps each "set" plus member
 * name to a storeMember instance, which files the handed-over node by index into m_members.
 * showResults later reads the button nodes from there.
 */
#include "game/ui/GameOverLayerBase.h"

#include <cstdio>
#include <utility>

#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/CClassFactory.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrlBase.h"

using namespace engine2d;

namespace {

constexpr const char* kResultFont = "Arial Rounded MT Bold";
// The phone's sizes: the tablet reads the layout with every length doubled,
// buttons included, so the results double with it to stay clear of them.
constexpr float kResultFontSize = 15;
const CCSize kResultBox(110, 40);
// The results stand this far over their buttons.
constexpr float kResultRise = 44;
const ccColor3B kLeaderColour = { 255, 214, 80 };
const ccColor3B kOtherColour = { 255, 255, 255 };

FightScene* shownFightScene()
{
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    return game ? dynamic_cast<FightScene*>(game->getScene()) : nullptr;
}

} // namespace

// The factory's maker: a bare new, with no init and no autorelease.
CCObject* GameOverLayerBase::create() { return new GameOverLayerBase(); }

void GameOverLayerBase::registerClasses()
{
    // Both names make this class, so a layout naming either gives the same panel.
    CClassFactory::getInstance()->registerClass("GameOverLayer", &GameOverLayerBase::create);
    CClassFactory::getInstance()->registerClass("GameOverLayerBase", &GameOverLayerBase::create);
}

GameOverLayerBase* GameOverLayerBase::createFromLayout()
{
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(kLayoutFile);
    auto* panel = dynamic_cast<GameOverLayerBase*>(root);
    // A root of another type is reported; a layout that yields no root gives null without a
    // report.
    if (root && !panel) {
        report("%s: its root is not a game-over panel; no panel", kLayoutFile);
    }
    return panel;
}

template <int Which> void GameOverLayerBase::storeMember(CObject* owner, CCNode* node)
{
    // An owner that is not a game-over panel is ignored.
    if (auto* panel = dynamic_cast<GameOverLayerBase*>(owner)) {
        panel->m_members[Which] = node;
    }
}

void GameOverLayerBase::registerMemberSetters()
{
    // The fold runs one assignment per index from 0 to kMemberCount - 1; a member named X is
    // stored under the key "setX".
    [this]<int... Which>(std::integer_sequence<int, Which...>) {
        ((m_memberSetters[std::string("set") + kMemberNames[Which]] = &GameOverLayerBase::storeMember<Which>),
            ...);
    }(std::make_integer_sequence<int, kMemberCount>());
}

void GameOverLayerBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    FightScene* fight = shownFightScene();
    if (!item || !fight) {
        return;
    }
    // The item's tag alone picks the action; other tags do nothing.
    if (item->getTag() == kRestart) {
        fight->restartFromGameOver();
    } else if (item->getTag() == kMainMenu) {
        fight->leaveToMainMenu();
    }
}

void GameOverLayerBase::showResults(int firstScore, int secondScore, int order)
{
    // A positive order shows player 1 in gold, a negative one player 2, and zero leaves both
    // white.
    const bool leads[2] = { order > 0, order < 0 };
    const int scores[2] = { firstScore, secondScore };
    const Member under[2] = { kRestartItem, kMainMenuItem };
    for (int seat = 0; seat < 2; ++seat) {
        // Labels from an earlier call are removed, so repeated calls replace rather than stack
        // them.
        if (m_results[seat]) {
            m_results[seat]->removeFromParentAndCleanup(true);
            m_results[seat] = nullptr;
        }
        CCNode* item = m_members[under[seat]];
        // A missing or detached button is reported and its result skipped; the other seat still
        // gets its label.
        if (!item || !item->getParent()) {
            report("%s: the panel has no %s; player %d's result is not shown", kLayoutFile,
                kMemberNames[under[seat]], seat + 1);
            continue;
        }
        char text[48];
        // Gives, for example, "Player 1\n1234".
        std::snprintf(text, sizeof text, "Player %d\n%d", seat + 1, scores[seat]);
        // On a tablet the box is 220 by 80, the font 30 and the rise 88.
        const float factor = isPad() ? 2.0f : 1.0f;
        const CCSize box(kResultBox.width * factor, kResultBox.height * factor);
        CCLabelTTF* label = CCLabelTTF::labelWithString(
            text, box, kCCTextAlignmentCenter, kResultFont, kResultFontSize * factor);
        if (!label) {
            continue;
        }
        // The button's position goes through world space into the panel's own, since the button
        // sits in its own parent.
        const CCPoint at = convertToNodeSpace(item->getParent()->convertToWorldSpace(item->getPosition()));
        label->setPosition(CCPoint(at.x, at.y + kResultRise * factor));
        label->setColor(leads[seat] ? kLeaderColour : kOtherColour);
        addChild(label);
        m_results[seat] = label;
    }
}
