#include "shell/ViewOpener.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Report.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameSceneBase.h"
#include "game/scenes/MainMenuSceneBase.h"
#include "game/ui/BaseBoardLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "game/ui/StartMenuLayerBase.h"

using namespace engine2d;

namespace {

bool inRound()
{
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    return game && dynamic_cast<FightScene*>(game->getScene());
}

void pressVersus()
{
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    auto* menu = game ? dynamic_cast<MainMenuSceneBase*>(game->getScene()) : nullptr;
    if (auto* start = menu ? dynamic_cast<StartMenuLayerBase*>(menu->getStartMenu()) : nullptr) {
        CCMenuItem item;
        item.setTag(StartMenuLayerBase::kVersusTag);
        start->onMenuItemClicked(&item);
    }
}

// The first stage of a day shows the day's board over paused play: it is
// closed as its close button closes it, once it has come down, so that the
// view opens over play as a player opens it. True while a board is there.
bool putAwayDaysBoard()
{
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    QNScene* scene = game ? game->getScene() : nullptr;
    CCNode* root = scene ? scene->getCCScene() : nullptr;
    auto* board = root ? dynamic_cast<BaseBoardLayer*>(root->getChildByTag(GameSceneBase::kPendingBoardTag)) : nullptr;
    if (!board) {
        return false;
    }
    if (board->isShown()) {
        board->hideBoard();
    }
    return true;
}

} // namespace

ViewOpener::ViewOpener(const CatalogueView& view)
    : m_view(view)
{
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    m_scheduled = true;
}

ViewOpener::~ViewOpener() { stop(); }

void ViewOpener::stop()
{
    if (m_scheduled) {
        m_scheduled = false;
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    }
}

void ViewOpener::finish(State state)
{
    m_state = state;
    stop();
    if (state == kOpened) {
        report("opened %s at frame %u", m_view.name, CCDirector::sharedDirector()->getTotalFrames());
    } else {
        report("%s did not open", m_view.name);
    }
}

void ViewOpener::update(float dt)
{
    if (m_state != kWaiting) {
        return;
    }
    if (!m_opened) {
        if (m_view.place == CatalogueView::kTwoPlayers && !m_roundAsked && inRound()) {
            m_roundAsked = true;
        }
        if (m_view.place == CatalogueView::kTwoPlayers && !m_roundAsked) {
            // The round is entered from the main menu's two-player button,
            // once the menu has settled.
            m_settled = ViewCatalogue::placeIsUp(CatalogueView::kMainMenu) ? m_settled + dt : 0.0f;
            if (m_settled >= kSettleSeconds) {
                m_roundAsked = true;
                m_settled = 0.0f;
                pressVersus();
            }
            return;
        }
        if (m_view.place == CatalogueView::kStage && putAwayDaysBoard()) {
            m_settled = 0.0f;
            return;
        }
        m_settled = ViewCatalogue::placeIsUp(m_view.place) ? m_settled + dt : 0.0f;
        if (m_settled < kSettleSeconds) {
            return;
        }
        m_opened = true;
        m_view.open();
    } else if (m_view.nudge && !m_view.isOpen()) {
        m_view.nudge();
    }
    if (m_view.isOpen()) {
        if (m_view.then) {
            m_view.then();
        }
        finish(kOpened);
        return;
    }
    // A view closed as soon as it was in was opened all the same.
    if (m_view.cameAndWent && m_view.cameAndWent()) {
        finish(kOpened);
        return;
    }
    m_waited += dt;
    if (m_waited >= kOpenSeconds) {
        finish(kFailed);
    }
}
