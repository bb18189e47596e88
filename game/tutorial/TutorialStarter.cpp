#include "game/tutorial/TutorialStarter.h"

#include "game/scenes/GameSceneBase.h"
#include "game/scenes/GameSceneUIMgr.h"

bool TutorialStarter::startTutorial(GameSceneBase& scene)
{
    GameSceneUIMgr* ui = scene.getUIMgr();
    if (!ui) {
        return false;
    }
    ui->showTutorialBegin();
    // Without its opening dialog nobody could start it: the scene plays on.
    return ui->getTutorialBeginDialog() != nullptr;
}
