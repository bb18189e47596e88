// The game's player class and its three singletons: the main player (seat 4,
// with the one-second achievement timer) and the two fight players (seats 0
// and 1).
#pragma once

#include "game/player/PlayerActorBase.h"

class PlayerActor : public PlayerActorBase {
public:
    static PlayerActor* sharedPlayerActor();
    static PlayerActor* sharedFightPlayer1();
    static PlayerActor* sharedFightPlayer2();

private:
    friend class PlayerActorBase;
    static PlayerActor* s_main;
    static PlayerActor* s_fight1;
    static PlayerActor* s_fight2;
};
