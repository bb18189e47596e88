// The normal round of the game scene (kind 2). Its round clock, waves and
// play come with the game-mode sessions; here it only runs as the scene's
// main session.
#pragma once

#include "framework/CCSessionController.h"

class GameMainSessionController : public CCSessionController {
public:
    static constexpr int kKind = 2;
    int getSessionKind() override { return kKind; }
};
