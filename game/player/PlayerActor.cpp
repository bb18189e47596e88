/*
 * Holds the three player singletons, each made on first use. The main player gets the achievement
 * timer and seat 4; the two fight players sit at seats 0 and 1. purgeSharedPlayers unschedules,
 * releases and clears each one that exists, so a later call makes a new one.
 */
#include "game/player/PlayerActor.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"

// Each holds the reference from new, which purge gives up.
PlayerActor* PlayerActor::s_main = nullptr;
PlayerActor* PlayerActor::s_fight1 = nullptr;
PlayerActor* PlayerActor::s_fight2 = nullptr;

namespace {

PlayerActor* makePlayer(int seat)
{
    PlayerActor* player = new PlayerActor();
    player->initPlayer();
    // The seat is set after initPlayer, because resetPlayerData puts the seat back to kMainSeat.
    player->setSeat(seat);
    return player;
}

void purge(PlayerActor*& player)
{
    if (!player) {
        return;
    }
    // Unscheduled before release, so no selector such as the achievement timer fires on a released
    // player.
    engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(player);
    player->release();
    player = nullptr;
}

} // namespace

PlayerActor* PlayerActor::sharedPlayerActor()
{
    if (!s_main) {
        s_main = new PlayerActor();
        s_main->initPlayer();
        // Only the main player is given the achievement timer.
        s_main->startAchievementTimer();
        s_main->setSeat(kMainSeat);
    }
    return s_main;
}

PlayerActor* PlayerActor::sharedFightPlayer1()
{
    if (!s_fight1) {
        s_fight1 = makePlayer(0);
    }
    return s_fight1;
}

PlayerActor* PlayerActor::sharedFightPlayer2()
{
    if (!s_fight2) {
        s_fight2 = makePlayer(1);
    }
    return s_fight2;
}

PlayerActorBase* PlayerActorBase::sharedPlayerActor() { return PlayerActor::sharedPlayerActor(); }

// Never creates the player, unlike sharedPlayerActor.
PlayerActorBase* PlayerActorBase::existingPlayerActor() { return PlayerActor::s_main; }

void PlayerActorBase::purgeSharedPlayers()
{
    purge(PlayerActor::s_main);
    purge(PlayerActor::s_fight1);
    purge(PlayerActor::s_fight2);
}
