// The offer wall as the shell reaches it: connecting with the edition's id
// and key, its look, the player's points (answered to the listener), showing
// the wall and spending points. Linux has no offer wall: the do-nothing one
// answers every connection with a failure, never shows and never reports
// points. Tests install a wall of their own.
#pragma once

#include "game/ports/Port.h"

#include <string>

class OfferWallListener {
public:
    virtual void offerWallConnected() = 0;
    virtual void offerWallConnectionFailed() = 0;
    // The player's points, as the wall reports them.
    virtual void getUpdatePoints(int points) = 0;

protected:
    ~OfferWallListener() = default;
};

class OfferWall : public Port<OfferWall> {
public:
    virtual void connect(const std::string& /*appId*/, const std::string& /*secretKey*/, OfferWallListener* listener)
    {
        if (listener) {
            listener->offerWallConnectionFailed();
        }
    }
    virtual void setTransitionEffect(int /*effect*/) { }
    virtual void setCustomColor(int /*red*/, int /*green*/, int /*blue*/) { }
    virtual void requestPoints(OfferWallListener* /*listener*/) { }
    // True when the wall came up.
    virtual bool show() { return false; }
    virtual void spendPoints(int /*points*/) { }
};
