/*
 * Keeps the newest live session in one pointer: each constructor takes it, and a destructor clears
 * it only while it still holds that session, so an older one ending leaves the newer one current.
 */
#include "game/PlaySession.h"

#include "framework/QNGameController.h"

namespace {

PlaySession* g_current = nullptr;

} // namespace

PlaySession::PlaySession() { g_current = this; }

PlaySession::~PlaySession()
{
    if (g_current == this) {
        g_current = nullptr;
    }
}

PlaySession* PlaySession::current() { return g_current; }

PlaySession* PlaySession::of(const QNScene* scene)
{
    return g_current && scene && g_current->sessionScene() == scene ? g_current : nullptr;
}

bool PlaySession::isShown()
{
    QNScene* scene = sessionScene();
    return scene && QNGameController::hasSharedGame() && QNGameController::sharedGame()->getScene() == scene;
}
