/*
 * Keeps the installed host provider and the do-nothing default. shared returns the installed
 * provider, or else a function-local static default whose glView is the director's running scene
 * and whose showAlert only reports and never calls answer.
 */
#include "sdk/carousel/UIInfiniteAdCircleHost.h"

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"

namespace {

UIInfiniteAdCircleHost* s_installed = nullptr;

} // namespace

UIInfiniteAdCircleHost& UIInfiniteAdCircleHost::shared()
{
    static UIInfiniteAdCircleHost nothing;
    return s_installed ? *s_installed : nothing;
}

void UIInfiniteAdCircleHost::install(UIInfiniteAdCircleHost* host) { s_installed = host; }

engine2d::CCNode* UIInfiniteAdCircleHost::glView() { return engine2d::CCDirector::sharedDirector()->getRunningScene(); }

void UIInfiniteAdCircleHost::showAlert(
    const std::string& title, const std::string&, const std::string&, const std::string&, AlertAnswer)
{
    engine2d::report("ad carousel: no alert can ask \"%s\" here; nothing opens", title.c_str());
}
