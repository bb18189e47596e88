/*
 * Holds the single ad session and the process-wide flag shouldRequestSDK. Making the manager
 * starts the session and sets the flag, and coming to the foreground does both again. Going to the
 * background only ends the session, while purgeShared deletes the manager and clears the flag.
 */
#include "sdk/ads/TMAdManager.h"

#include "sdk/ads/TMAdSession.h"
#include "sdk/ads/TMVideoController.h"

namespace {

TMAdManager* g_sharedManager = nullptr;
bool g_shouldRequestSDK = false;

} // namespace

TMAdManager::TMAdManager()
    : m_session(new TMAdSession())
{
    m_session->sendSession();
    g_shouldRequestSDK = true;
}

TMAdManager::~TMAdManager() { m_session->release(); }

TMAdManager& TMAdManager::shareTMAdManager()
{
    if (!g_sharedManager) {
        g_sharedManager = new TMAdManager();
    }
    return *g_sharedManager;
}

void TMAdManager::purgeShared()
{
    delete g_sharedManager;
    g_sharedManager = nullptr;
    g_shouldRequestSDK = false;
}

bool TMAdManager::shouldRequestSDK()
{
    return g_shouldRequestSDK;
}

void TMAdManager::enterForeground()
{
    m_session->sendSession();
    g_shouldRequestSDK = true;
    // Video playback is told last, after the session and the flag have been restored.
    TMVideoController::applicationWillEnterForeground();
}

void TMAdManager::enterBackground()
{
    // Going to the background leaves the flag set; only purgeShared clears it.
    m_session->endSession();
    TMVideoController::applicationDidEnterBackground();
}
