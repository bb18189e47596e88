/*
 * The queue is its own request and its own delegate. On each tick of a repeating one-second timer,
 * realSendOffLine picks the oldest row other than the session's. It loads that row into the
 * inherited request properties and sends it. didFinishWithData deletes the row named by the
 * request id, and didFailWithError stops the timer. m_lastRequestSuccess holds back ticks while a
 * send is out, m_eventFreq caps the ticks between session updates, and m_recordCount is reread
 * from the store after each change.
 */
#include "sdk/common/TessimoOffLine.h"

#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Report.h"

namespace {

TessimoOffLine*& sharedQueue()
{
    // A raw pointer that is never deleted at exit; only purgeShared lets it go.
    static TessimoOffLine* queue = nullptr;
    return queue;
}

} // namespace

TessimoOffLine& TessimoOffLine::shareTessimoOffLine()
{
    TessimoOffLine*& queue = sharedQueue();
    if (!queue) {
        queue = new TessimoOffLine();
    }
    return *queue;
}

void TessimoOffLine::purgeShared()
{
    TessimoOffLine*& queue = sharedQueue();
    if (queue) {
        queue->closeTimer();
        // The object is a CCObject with a private destructor, so it is freed through its reference
        // count.
        queue->release();
        queue = nullptr;
    }
}

TessimoOffLine::TessimoOffLine()
    : m_store(SSSqliteManager::shareSqliteManager())
{
    // The queue is its own delegate, so the outcomes of its sends come back to the two overrides
    // below.
    setPDelegate(this);
    m_recordCount = m_store.getCount();
}

TessimoOffLine::~TessimoOffLine() = default;

std::int64_t TessimoOffLine::saveOffLine(const std::string& url, const std::string& postData)
{
    if (url.empty()) {
        return 0;
    }
    std::int64_t id = m_store.Insert(url, postData);
    // The count is reread rather than incremented, so a failed insert leaves it true.
    m_recordCount = m_store.getCount();
    return id;
}

void TessimoOffLine::saveSession(const std::string& url)
{
    if (url.empty()) {
        return;
    }
    // A failed insert returns 0, which leaves no row excluded from sending.
    m_sessionId = m_store.Insert(url, "");
    m_recordCount = m_store.getCount();
}

void TessimoOffLine::updateSession(const std::string& url)
{
    // Resetting the counter allows another kMaxSendsPerUpdate ticks.
    m_eventFreq = 0;
    if (m_sessionId != 0) {
        m_store.Update(m_sessionId, url);
    }
}

void TessimoOffLine::sendOffLine()
{
    // A send that failed (or ended without an answer) waits for this call:
    // a new session or the network coming back.
    if (!isInFlight()) {
        // While a send is still out, the flag stays false, so no tick can start a second one.
        m_lastRequestSuccess = true;
    }
    // A running timer is left as it is; the call only resets the flag.
    if (m_sendTimer.isValid()) {
        return;
    }
    m_sendTimer.schedule(kSendInterval, true, [this] { realSendOffLine(); });
}

void TessimoOffLine::closeTimer() { m_sendTimer.invalidate(); }

std::uint32_t TessimoOffLine::getOffLineCount()
{
    return m_store.getCount();
}

void TessimoOffLine::deleteOffLine(std::int64_t id)
{
    m_store.Delete(id);
    m_recordCount = m_store.getCount();
}

void TessimoOffLine::realSendOffLine()
{
    if (!m_lastRequestSuccess) {
        return;
    }
    // The running session's row is never sent during its run.
    std::uint32_t ownRows = m_sessionId != 0 ? 1 : 0;
    if (m_recordCount <= ownRows) {
        closeTimer();
        return;
    }
    // The post-increment lets ticks pass while the counter runs from 0 to 59; the 61st tick
    // returns but leaves the timer running. A dropped row counts as a tick too.
    if (m_eventFreq++ >= kMaxSendsPerUpdate) {
        return;
    }
    std::optional<EventRecord> row = m_store.SelectBut(m_sessionId);
    if (!row) {
        closeTimer();
        return;
    }
    if (!engine2d::HttpClient::isFetchable(row->url)) {
        // It could never be sent and would hold up every report after it.
        engine2d::report("offline ad reports: dropping a stored report with an address that cannot be fetched");
        // The next tick moves on to the following row.
        deleteOffLine(row->id);
        return;
    }
    // The row id travels as the request id so that didFinishWithData knows which row to delete.
    setPRequestId(static_cast<int>(row->id));
    setPRequestURL(row->url);
    setPRequestType(kRequestType);
    if (!row->postData.empty()) {
        setPRequestMehtod("POST");
        setPPostData(row->postData);
    } else {
        setPRequestMehtod("GET");
        clearPPostData();
    }
    // The flag is cleared before sending, so ticks are skipped until an outcome sets it again.
    m_lastRequestSuccess = false;
    request();
}

void TessimoOffLine::didFinishWithData(const std::string&, TMCoreRequest* request)
{
    m_lastRequestSuccess = true;
    // Any completed reply, whatever its status, counts as sent and removes the row.
    deleteOffLine(request->pRequestId());
}

void TessimoOffLine::didFailWithError(const std::string&, int)
{
    m_lastRequestSuccess = false;
    // The row stays in the store; sendOffLine starts the timer again.
    closeTimer();
}
