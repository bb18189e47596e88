// What the game asks of the application shell (shell/): the game
// controller's shown scene, the application's version and texts, and its
// alerts. Without the shell no scene is shown, the version is empty, a text
// is its own key and alerts are not shown.
#pragma once

#include "game/ports/Port.h"

#include <string>

class PlaySession;

class ShellPort : public Port<ShellPort> {
public:
    // The play session of the scene the game controller shows, when that
    // is a game scene.
    virtual PlaySession* shownPlaySession() { return nullptr; }
    virtual std::string getBundleVersionString() { return ""; }
    virtual std::string getLocalizedString(const std::string& key) { return key; }
    virtual void showAlert(
        const std::string& /*title*/, const std::string& /*message*/, const std::string& /*button*/)
    {
    }
};
