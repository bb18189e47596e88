#include "shell/AppController.h"

namespace {

AppController* g_controller = nullptr;

} // namespace

AppController::AppController() { g_controller = this; }

AppController::~AppController()
{
    if (g_controller == this) {
        g_controller = nullptr;
    }
}

AppController* AppController::sharedAppController() { return g_controller; }
