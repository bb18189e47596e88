/*
 * Sends a grab or draw for one event and turns the reply into a result for the delegate.
 * startWithActionType records the action type, chooses the module, signs and sends a GET at
 * kPriority; praseReturnedData stamps that recorded type on the result. A win and a loss both
 * reach fetchLotteryResultDataSuccess; only a malformed reply or a network failure reaches the
 * failure call.
 */
#include "services/goodsshop/EBLotteryResultDataRequest.h"

#include "engine2d/platform/Report.h"

EBLotteryResultDataRequest::EBLotteryResultDataRequest(EBLotteryResultDataRequestDelegate* delegate)
    : m_delegate(delegate)
{
    m_configureLoader.initWithURL("", this);
}

EBLotteryResultDataRequest::~EBLotteryResultDataRequest() { m_configureLoader.cancel(); }

void EBLotteryResultDataRequest::startWithActionType(int actionType, const std::string& eventId)
{
    // Stored now because the reply is read later and praseReturnedData copies this value onto the
    // result.
    m_actionType = actionType;
    const std::string time = std::to_string(static_cast<long>(now()));
    const std::string id = udid();
    // Any type other than kGrab, not only kDraw, selects the draw module: a type of 5 sends
    // "lottery_action".
    const char* module = actionType == EBLotteryResultDataModel::kGrab ? kGrabModule : kDrawModule;
    // Here the signature covers event id, udid and time in that order, e.g. "42,abc,1700000000",
    // unlike the history request's time-first order; the project id is sent but not signed.
    const std::string url = moduleURL(module,
        { { "eventid", eventId }, { "udid", id }, { "time_stamp", time },
            { "sign", signText(eventId + "," + id + "," + time) }, { "projectid", kProjectId } });
    configure(m_configureLoader, url, "GET");
    m_configureLoader.setDelegate(this);
    // Started with an explicit priority, not through start() as the list requests are.
    m_configureLoader.startWithPriority(kPriority);
}

std::shared_ptr<EBLotteryResultDataModel> EBLotteryResultDataRequest::praseReturnedData(
    const Json::Value& reply) const
{
    std::shared_ptr<EBLotteryResultDataModel> model = EBLotteryResultDataModel::modelWithDictionary(reply);
    if (model) {
        // Set on a win and on a loss alike; a null result is passed on untouched.
        model->actionType = m_actionType;
    }
    return model;
}

// The delegate calls come last: the delegate may destroy this request.
void EBLotteryResultDataRequest::JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result)
{
    EBLotteryResultDataRequestDelegate* delegate = m_delegate;
    std::shared_ptr<EBLotteryResultDataModel> model;
    // A reply from any other loader leaves model null and reaches the delegate as a failure.
    if (loader == &m_configureLoader) {
        model = praseReturnedData(result);
    }
    if (!delegate) {
        return;
    }
    if (model) {
        delegate->fetchLotteryResultDataSuccess(model);
    } else {
        engine2d::report("goods shop: the answer to a grab or draw is neither a win nor a loss");
        delegate->fetchLotteryResultDataFailed(makeError(kErrorDomain, kErrorCode));
    }
}

// The loader's error is passed on as is, so a network failure keeps its own domain and code.
void EBLotteryResultDataRequest::JSONLoaderDidFailedLoad(JSONLoader* /*loader*/, const engine2d::HttpError& error)
{
    if (m_delegate) {
        m_delegate->fetchLotteryResultDataFailed(error);
    }
}
