#include "game/PlaySession.h"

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
