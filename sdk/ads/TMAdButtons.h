// The buttons the ad library lays on its views (close, replay, play): the
// pictures "<name>.png" of the resource bundle "TessimoAdRes.bundle", in a
// menu that takes touches before the ad view under it. A missing picture is
// reported once per button and the button shows its name instead, so that an
// ad can always be closed.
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

    // A new button of the picture, anchored by its lower left corner; its
    // size is the picture's. Not retained beyond the menu.
    engine2d::CCMenuItem* addButton(
        const char* name, engine2d::CCObject* listener, engine2d::SEL_MenuHandler selector);

    void registerWithTouchDispatcher() override;
};
