#include "services/goodsshop/EBOnSaleDataRequest.h"

#include "engine2d/platform/Report.h"

EBOnSaleDataRequest::EBOnSaleDataRequest(EBOnSaleDataRequestDelegate* delegate)
    : m_delegate(delegate)
{
    m_configureLoader.initWithURL("", this);
}

EBOnSaleDataRequest::~EBOnSaleDataRequest() { m_configureLoader.cancel(); }

void EBOnSaleDataRequest::start()
{
    // The time stamp is the moment of this start: a URL built once would
    // send a stale one ever after.
    const std::string url = moduleURL(kModule,
        { { "time_stamp", std::to_string(static_cast<long>(now())) }, { "projectid", kProjectId },
            { "udid", udid() } });
    configure(m_configureLoader, url, "POST");
    m_configureLoader.setDelegate(this);
    m_configureLoader.start();
}

std::optional<EBOnSaleList> EBOnSaleDataRequest::praseReturnedData(const Json::Value& reply)
{
    return parseList<EBOnSaleEventDataModel>(reply, "offers");
}

// The delegate calls come last: the delegate may destroy this request.
void EBOnSaleDataRequest::JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result)
{
    EBOnSaleDataRequestDelegate* delegate = m_delegate;
    std::optional<EBOnSaleList> models;
    if (loader == &m_configureLoader) {
        models = praseReturnedData(result);
    }
    if (!delegate) {
        return;
    }
    if (models) {
        delegate->fetchOnSaleDataSuccess(*models);
    } else {
        engine2d::report("goods shop: the offers reply is not a list of offers");
        delegate->fetchOnSaleDataFailed(makeError(kErrorDomain, kErrorCode));
    }
}

void EBOnSaleDataRequest::JSONLoaderDidFailedLoad(JSONLoader* /*loader*/, const engine2d::HttpError& error)
{
    if (m_delegate) {
        m_delegate->fetchOnSaleDataFailed(error);
    }
}
