/*
 * Connects the game to the usage-analytics session. startSession starts the session with the key
 * for the device's edition and puts logUncaught in front of the terminate handler already
 * installed; logUncaught records the crash and then hands it to that earlier handler. The video
 * notices share m_videoAwardDue: videoAvailable sets it, videoUnavailable clears it, and
 * videoDidFinish spends it on the clip award in coins.
 */
#include "shell/ADFlurryHandle.h"

#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "game/player/PlayerActor.h"
#include "online/FlurryRewardManager.h"
#include "shell/PlatformFunctions.h"
#include "shell/UsageEvents.h"

#include <atomic>
#include <cstdlib>
#include <exception>

namespace {

// The terminate handler that startSession replaced; it stays null when none was installed.
std::terminate_handler g_previousHandler = nullptr;
// Set by the first crash: a chain that leads back here ends at once.
std::atomic<bool> g_crashing { false };

// Rethrows the exception being handled so its message can be read; when termination came without
// an exception, it returns a fixed text instead.
std::string uncaughtException()
{
    std::exception_ptr current = std::current_exception();
    if (!current) {
        return "termination without an exception";
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception of no standard kind";
    }
}

// Logs the crash, then lets the handler that was in place (the analytics
// front's crash file, or the default) end the process.
[[noreturn]] void logUncaught()
{
    // exchange returns the old value, so only the first entry logs and chains. A later entry, such
    // as the earlier handler calling terminate again, goes straight to abort.
    if (!g_crashing.exchange(true)) {
        UsageEvents::logError("Uncaught", "Crash!", uncaughtException());
        if (g_previousHandler) {
            g_previousHandler();
        }
    }
    // Also reached when the earlier handler returns or is null, because a terminate handler must
    // not return.
    std::abort();
}

} // namespace

ADFlurryHandle* ADFlurryHandle::sharedHandle()
{
    // Never deleted, so it lives as long as the process.
    static ADFlurryHandle* handle = new ADFlurryHandle();
    return handle;
}

std::string ADFlurryHandle::applicationKey()
{
    return engine2d::isPad() ? engine2d::AppSettings::text(kPadKeySetting, kPadKey)
                             : engine2d::AppSettings::text(kPhoneKeySetting, kPhoneKey);
}

void ADFlurryHandle::startSession()
{
    UsageEvents::startSession(applicationKey(), getBundleVersion());
    const std::terminate_handler current = std::get_terminate();
    // Comparing with logUncaught stops a second call from saving logUncaught as its own earlier
    // handler, which would make the chain call itself.
    if (current != &logUncaught) {
        g_previousHandler = current;
        std::set_terminate(&logUncaught);
    }
}

void ADFlurryHandle::videoDidFinish(const std::string& hook, const std::map<std::string, std::string>& /*userCookies*/)
{
    if (!m_videoAwardDue) {
        engine2d::report("usage analytics: the video for %s finished again or unoffered; no award", hook.c_str());
        return;
    }
    // Cleared before the coins are paid, so a repeated finish notice for the same video pays
    // nothing.
    m_videoAwardDue = false;
    engine2d::report("usage analytics: the video for %s completed", hook.c_str());
    const int award = FlurryRewardManager::sharedManager()->getFlurryClipsAwardAmount();
    // Counted in the credited coins and saved once the tutorial has been played.
    PlayerActor::sharedPlayerActor()->changeCoins(PlayerActorBase::CoinSource::Reward, award);
}

void ADFlurryHandle::videoDidNotFinish(const std::string& hook)
{
    engine2d::report("usage analytics: the video for %s did not finish; no award", hook.c_str());
}

void ADFlurryHandle::adDataAvailable() { engine2d::report("usage analytics: ad data available"); }

void ADFlurryHandle::adDataUnavailable() { engine2d::report("usage analytics: ad data unavailable"); }

void ADFlurryHandle::videoAvailable()
{
    m_videoAwardDue = true;
    engine2d::report("usage analytics: a video is available");
}

void ADFlurryHandle::videoUnavailable()
{
    m_videoAwardDue = false;
    engine2d::report("usage analytics: no video available");
}
