// Asks the business module for what the player won in the last seven days
// ("history_action", a signed GET). Each start builds a fresh URL with the
// time stamp of that moment and its signature. A reply must be
// {"status":"ok","info":[...]}; rows that fail EBHistoryEventDataModel are
// left out, the rest keep the server's order. The delegate hears exactly
// once per reply.
#pragma once

#include "services/JSONLoader.h"
#include "services/goodsshop/EBDataRequest.h"
#include "services/goodsshop/EBHistoryEventDataModel.h"

#include <memory>
#include <optional>
#include <vector>

using EBHistoryList = std::vector<std::shared_ptr<EBHistoryEventDataModel>>;

class EBHistoryDataRequestDelegate {
public:
    virtual void fetchHistoryDataSuccess(const EBHistoryList& models) = 0;
    virtual void fetchHistoryDataFailed(const engine2d::HttpError& error) = 0;

protected:
    ~EBHistoryDataRequestDelegate() = default;
};

class EBHistoryDataRequest : public EBDataRequest, public JSONLoaderDelegate {
public:
    static constexpr const char* kModule = "history_action";
    static constexpr const char* kErrorDomain = "EBHistoryDataRequest failed parse responseData";
    static constexpr int kErrorCode = 404;

    explicit EBHistoryDataRequest(EBHistoryDataRequestDelegate* delegate);
    ~EBHistoryDataRequest();
    EBHistoryDataRequest(const EBHistoryDataRequest&) = delete;
    EBHistoryDataRequest& operator=(const EBHistoryDataRequest&) = delete;

    void start();

    static std::optional<EBHistoryList> praseReturnedData(const Json::Value& reply);

    const std::string& url() const { return m_configureLoader.jsonURL(); }
    EBHistoryDataRequestDelegate* delegate() const { return m_delegate; }
    void setDelegate(EBHistoryDataRequestDelegate* delegate) { m_delegate = delegate; }

    void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) override;

private:
    JSONLoader m_configureLoader;
    EBHistoryDataRequestDelegate* m_delegate = nullptr;
};
