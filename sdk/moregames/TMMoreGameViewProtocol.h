// What the more-games controller asks of its panel. The panel is an engine
// node owned by the view it was added to; it tells the controller when it is
// on screen and when it has gone (setMoreGameViewIsShowing).
#pragma once

#include "sdk/moregames/TMMAdObject.h"
#include "sdk/moregames/TMMPublisher.h"

#include <memory>
#include <vector>

class TMMoreGameViewProtocol {
public:
    // Slides in; its busy indicator spins until it gets the list.
    virtual void show() = 0;
    // Slides out and goes.
    virtual void close() = 0;
    virtual void loadViewByADData(
        const std::vector<std::shared_ptr<TMMAdObject>>& ads, const std::shared_ptr<TMMPublisher>& publisher)
        = 0;
    // One more display of every listed game.
    virtual void addAdsDisplayedCount() = 0;

protected:
    ~TMMoreGameViewProtocol() = default;
};
