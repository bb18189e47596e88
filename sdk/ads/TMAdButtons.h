// The buttons the ad library lays on its views (close, replay, play): the
// pictures "<name>.png" of the resource bundle "TessimoAdRes.bundle", in a
// menu that takes touches before the ad view under it. A missing picture is
// reported once per button and the button shows its name instead, so that an
// ad can always be closed.
//
// The bundle keeps these pictures at one pixel per point of the phone's
// screen. On the tablet, whose screen is twice the phone's in points, the ad
// views are sized by deviceFactor as the game's own panels are, so that a
// button reads at a glance on either device and at either density.
#pragma once

#include "engine2d/menu_nodes/CCMenu.h"

#include <string>

namespace engine2d {
class CCMenuItem;
}

class TMAdButtons : public engine2d::CCMenu {
public:
    // Ad views swallow touches at this priority; their buttons come first.
    static constexpr int kViewTouchPriority = -200;

    // An empty menu at its parent's origin. Autoreleased.
    static TMAdButtons* create();

    // The picture's path in the bundle ("TessimoAdRes.bundle/<name>.png").
    static std::string imageFile(const char* name);

    // 2 on the tablet, 1 on the phone: what the ad views' sizes in points
    // are multiplied by.
    static float deviceFactor();
    // The scale that shows a picture of the bundle at its pixels as points,
    // times deviceFactor, whatever the screen's density.
    static float pictureScale();

    // A new button of the picture, anchored by its lower left corner. It is
    // scaled (so that taps follow it) to the picture's size times
    // deviceFactor; its shown size is its boundingBox's. Not retained beyond
    // the menu.
    engine2d::CCMenuItem* addButton(
        const char* name, engine2d::CCObject* listener, engine2d::SEL_MenuHandler selector);

    void registerWithTouchDispatcher() override;
};
