// The prize pop-ups other screens show in the game scene: the amount in
// prize digits beside the coin sign, rising and fading; a row of such
// pop-ups that share a total; and a row of flying coins that share a total
// the scene credits at once.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCNode;
class CCSprite;
}

class QNScene;

class StaticGameUIBase {
public:
    // The pop-up's flight: fade in, stay, fade out, while it rises.
    static constexpr float kFadeSeconds = 0.35f;
    static constexpr float kRise = 48;
    // A prize's sign stands over its number.
    static constexpr int kPrizeSignZ = 120;
    static constexpr int kPrizeNumberZ = 100;
    // Totals from which the credit sounds bigger or shows the big-catch
    // banner.
    static constexpr int kBigCatchCoins = 80;
    static constexpr int kMediumCatchCoins = 20;

    // The amount times the stage's coin multiplier pops up at the point.
    static void showPrizeNumber(int amount, const engine2d::CCPoint& point, QNScene* scene);
    // n pop-ups across the middle of the screen share the total; the last
    // ones take what integer division leaves. Nothing for n below 1.
    static void showPrizeNumbers(int total, int n, QNScene* scene);
    // n coins across the top fly down to the coin counter, each carrying
    // total / n; the scene credits the total, with the sound or banner its
    // size calls for. Nothing for n below 1.
    static void addGoldPrizeCoins(int total, int n, QNScene* scene);

    // The pop-up of exactly this amount: the sign at the point, the number
    // beside it, each at its z in the parent; both remove themselves.
    static void popUpAmount(
        int amount, const engine2d::CCPoint& point, engine2d::CCNode* parent, int signZ, int numberZ);
    // A picture by resource name, resolved for the language and the
    // resolution: a frame of a loaded sheet, else an image file; null when
    // there is neither.
    static engine2d::CCSprite* picture(const char* name);
    // A coin from its pool with its trail at the point, flying to the end;
    // none when the pool or the scene gives none.
    static void launchCoin(int value, const engine2d::CCPoint& point, const engine2d::CCPoint& end,
        QNScene* scene, bool stopAnimation);
};
