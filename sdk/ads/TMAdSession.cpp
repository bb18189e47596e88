/*
 * Builds the ad session's report address and runs the session's life: sendSession starts the
 * offline queue, stamps the start time, stores the report and arms a repeating one-minute timer.
 * Each tick, and endSession after stopping the timer, rewrites the stored report with the current
 * time.
 */
#include "sdk/ads/TMAdSession.h"

#include "sdk/ads/TMBasicData.h"
#include "sdk/common/TessimoOffLine.h"

#include "analytics/ServerSettings.h"

TMAdSession::~TMAdSession() = default;

std::string TMAdSession::sessionURL() const
{
    const TMBasicData& basic = TMBasicData::shareTMBasicData();
    // The empty parameter before "oo" belongs to the address the server
    // knows; "oo" is 0 because the report always travels through the queue.
    return joinUrl(serverAddress(Server::Ad), "ses/?") + basic.getBasicURL() + basic.getRND() + "&fr=" + m_fr
        + "&&oo=" + TMBasicData::getOO(0) + "&to=" + TMBasicData::getTO() + "&test=" + (basic.testMode() ? "1" : "0");
}

void TMAdSession::sendSession()
{
    TessimoOffLine& queue = TessimoOffLine::shareTessimoOffLine();
    queue.sendOffLine();
    // The start time must be stored before sessionURL runs, because the address carries it as
    // "fr".
    m_fr = TMBasicData::getFR();
    queue.saveSession(sessionURL());
    // A second start while the timer runs keeps the one timer, so ticks are not doubled.
    if (!m_updateTimer.isValid()) {
        m_updateTimer.schedule(kUpdateInterval, true, [this] { updateSession(); });
    }
    TMBasicData::shareTMBasicData().requestSwitching();
}

void TMAdSession::updateSession()
{
    TMBasicData::shareTMBasicData().setEventFreq(0);
    TessimoOffLine::shareTessimoOffLine().updateSession(sessionURL());
}

void TMAdSession::endSession()
{
    // The timer stops before the last rewrite, so no tick follows the end.
    m_updateTimer.invalidate();
    updateSession();
}
