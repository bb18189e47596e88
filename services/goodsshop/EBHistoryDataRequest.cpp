/*
 * Runs the history request: the constructor binds the single loader to this object, start signs
 * and sends a GET, and the loader's callbacks turn the reply into a list or an error for the
 * delegate. JSONLoaderDidLoad reads the delegate pointer once at the top, so a delegate that
 * destroys this request inside its callback leaves no member access behind it.
 */
#include "services/goodsshop/EBHistoryDataRequest.h"

#include "engine2d/platform/Report.h"

EBHistoryDataRequest::EBHistoryDataRequest(EBHistoryDataRequestDelegate* delegate)
    : m_delegate(delegate)
{
    m_configureLoader.initWithURL("", this);
}

// Cancels any load still under way before the loader, a member, is destroyed.
EBHistoryDataRequest::~EBHistoryDataRequest() { m_configureLoader.cancel(); }

void EBHistoryDataRequest::start()
{
    // Signed over the time stamp of this start, which the server checks.
    const std::string time = std::to_string(static_cast<long>(now()));
    const std::string id = udid();
    // The signature covers time, udid and project id joined by commas, e.g. time 1700000000 and
    // udid "abc" sign "1700000000,abc,2"; the query carries the same three values.
    const std::string url = moduleURL(kModule,
        { { "udid", id }, { "projectid", kProjectId }, { "time_stamp", time },
            { "sign", signText(time + "," + id + "," + kProjectId) } });
    configure(m_configureLoader, url, "GET");
    m_configureLoader.setDelegate(this);
    m_configureLoader.start();
}

std::optional<EBHistoryList> EBHistoryDataRequest::praseReturnedData(const Json::Value& reply)
{
    return parseList<EBHistoryEventDataModel>(reply, "history");
}

// The delegate calls come last: the delegate may destroy this request.
void EBHistoryDataRequest::JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result)
{
    EBHistoryDataRequestDelegate* delegate = m_delegate;
    std::optional<EBHistoryList> models;
    // A reply from any other loader yields no list and so reaches the delegate as a failure.
    if (loader == &m_configureLoader) {
        models = praseReturnedData(result);
    }
    if (!delegate) {
        return;
    }
    if (models) {
        delegate->fetchHistoryDataSuccess(*models);
    } else {
        engine2d::report("goods shop: the history reply is not a list of items");
        delegate->fetchHistoryDataFailed(makeError(kErrorDomain, kErrorCode));
    }
}

// Network failures pass the loader's error on unchanged; only malformed replies get the request's
// own error.
void EBHistoryDataRequest::JSONLoaderDidFailedLoad(JSONLoader* /*loader*/, const engine2d::HttpError& error)
{
    if (m_delegate) {
        m_delegate->fetchHistoryDataFailed(error);
    }
}
