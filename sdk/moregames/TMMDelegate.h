// How the game hears of install rewards: the coins a reward pass cleared, all
// in one call. The shell installs one when it creates the controller.
#pragma once

class TMMDelegate {
public:
    virtual void rewardVirtualCurrency(int coins) = 0;
    // Whether coins credited now are kept beyond this run. While they would
    // not be, a pass pays nothing and its rewards stay pending.
    virtual bool keepsVirtualCurrency() const = 0;

protected:
    ~TMMDelegate() = default;
};
