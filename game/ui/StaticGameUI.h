// The prize pop-ups as the tutorial and the big chest's reward call them.
#pragma once

#include "game/ui/StaticGameUIBase.h"

class StaticGameUI {
public:
    static void showPrizeNumber(int amount, const engine2d::CCPoint& point, QNScene* scene)
    {
        StaticGameUIBase::showPrizeNumber(amount, point, scene);
    }
    static void showPrizeNumbers(int total, int n, QNScene* scene)
    {
        StaticGameUIBase::showPrizeNumbers(total, n, scene);
    }
    static void addGoldPrizeCoins(int total, int n, QNScene* scene)
    {
        StaticGameUIBase::addGoldPrizeCoins(total, n, scene);
    }
};
