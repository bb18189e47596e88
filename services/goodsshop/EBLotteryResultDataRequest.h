// Sends one grab ("grab_action", action type 1) or draw ("lottery_action",
// any other type) of an event, a signed GET at very high priority, and reads
// the answer into an EBLotteryResultDataModel: a win, or a loss (status
// "fail"), both successes. Only the last start is answered: a new one
// cancels the one before. Destroying the request silences it.
//
// The request moves no coins: whoever holds the player's coins charges the
// cost once an answer arrives (a win or a loss), never on a failure.
#pragma once

#include "services/JSONLoader.h"
#include "services/goodsshop/EBDataRequest.h"
#include "services/goodsshop/EBLotteryResultDataModel.h"

#include <memory>
#include <string>

class EBLotteryResultDataRequestDelegate {
public:
    virtual void fetchLotteryResultDataSuccess(const std::shared_ptr<EBLotteryResultDataModel>& model) = 0;
    virtual void fetchLotteryResultDataFailed(const engine2d::HttpError& error) = 0;

protected:
    ~EBLotteryResultDataRequestDelegate() = default;
};

class EBLotteryResultDataRequest : public EBDataRequest, public JSONLoaderDelegate {
public:
    static constexpr const char* kGrabModule = "grab_action";
    static constexpr const char* kDrawModule = "lottery_action";
    static constexpr const char* kErrorDomain = "EBLotteryResultRequest failed parse responseData";
    static constexpr int kErrorCode = 404;
    // The operation-queue value "very high".
    static constexpr int kPriority = 8;

    explicit EBLotteryResultDataRequest(EBLotteryResultDataRequestDelegate* delegate);
    ~EBLotteryResultDataRequest();
    EBLotteryResultDataRequest(const EBLotteryResultDataRequest&) = delete;
    EBLotteryResultDataRequest& operator=(const EBLotteryResultDataRequest&) = delete;

    // actionType: EBLotteryResultDataModel::kGrab or kDraw.
    void startWithActionType(int actionType, const std::string& eventId);

    // The answer with the request's action type, or null when the reply is
    // rejected.
    std::shared_ptr<EBLotteryResultDataModel> praseReturnedData(const Json::Value& reply) const;

    int actionType() const { return m_actionType; }
    const std::string& url() const { return m_configureLoader.jsonURL(); }
    EBLotteryResultDataRequestDelegate* delegate() const { return m_delegate; }
    void setDelegate(EBLotteryResultDataRequestDelegate* delegate) { m_delegate = delegate; }

    void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) override;

private:
    JSONLoader m_configureLoader;
    EBLotteryResultDataRequestDelegate* m_delegate = nullptr;
    int m_actionType = EBLotteryResultDataModel::kDraw;
};
