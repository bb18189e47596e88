/*
 * Undoes what an open start-menu panel hid, but only on a shown scene that is not a game scene and
 * has a main layer: the start menu is shown again and the dimmer is removed.
 */
#include "game/ui/PanelClosing.h"

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"

using namespace engine2d;

namespace {

constexpr int kStartMenuTag = 1;
constexpr int kDimmerTag = 19902;

} // namespace

void restoreMenuUnderPanel()
{
    QNScene* scene = QNGameController::hasSharedGame() ? QNGameController::sharedGame()->getScene() : nullptr;
    // With no shared game there is no scene, and a scene that has a PlaySession is a game scene;
    // both cases leave everything as it is.
    if (!scene || PlaySession::of(scene) || !scene->getMainLayer()) {
        return;
    }
    CCLayer* main = scene->getMainLayer();
    if (CCNode* menu = main->getChildByTag(kStartMenuTag)) {
        menu->setVisible(true);
    }
    main->removeChildByTag(kDimmerTag, true);
}
