// The fish season that follows a normal round (kind 1). Its play comes with
// the game-mode sessions; here it only runs as the scene's season session.
#pragma once

#include "framework/CCSessionController.h"

class FishSeasonSessionController : public CCSessionController {
public:
    static constexpr int kKind = 1;
    int getSessionKind() override { return kKind; }
};
