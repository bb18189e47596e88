// Asks the business module for the offers on sale ("goods_list", a POST
// whose fields travel in the query). Each start builds a fresh URL with the
// time stamp of that moment. A reply must be {"status":"ok","info":[...]};
// rows that fail EBOnSaleEventDataModel are left out, the rest keep the
// server's order. The delegate hears exactly once per reply.
#pragma once

#include "services/JSONLoader.h"
#include "services/goodsshop/EBDataRequest.h"
#include "services/goodsshop/EBOnSaleEventDataModel.h"

#include <memory>
#include <optional>
#include <vector>

using EBOnSaleList = std::vector<std::shared_ptr<EBOnSaleEventDataModel>>;

class EBOnSaleDataRequestDelegate {
public:
    virtual void fetchOnSaleDataSuccess(const EBOnSaleList& models) = 0;
    virtual void fetchOnSaleDataFailed(const engine2d::HttpError& error) = 0;

protected:
    ~EBOnSaleDataRequestDelegate() = default;
};

class EBOnSaleDataRequest : public EBDataRequest, public JSONLoaderDelegate {
public:
    static constexpr const char* kModule = "goods_list";
    static constexpr const char* kErrorDomain = "EBOnSaleDataRequest failed parse responseData";
    static constexpr int kErrorCode = 404;

    // initWithDelegate: the delegate is not owned.
    explicit EBOnSaleDataRequest(EBOnSaleDataRequestDelegate* delegate);
    ~EBOnSaleDataRequest();
    EBOnSaleDataRequest(const EBOnSaleDataRequest&) = delete;
    EBOnSaleDataRequest& operator=(const EBOnSaleDataRequest&) = delete;

    // Sends the request at normal priority; an earlier one still under way
    // is cancelled.
    void start();

    // The kept records, or none when the reply is not a success list.
    static std::optional<EBOnSaleList> praseReturnedData(const Json::Value& reply);

    // The URL of the last start.
    const std::string& url() const { return m_configureLoader.jsonURL(); }
    EBOnSaleDataRequestDelegate* delegate() const { return m_delegate; }
    void setDelegate(EBOnSaleDataRequestDelegate* delegate) { m_delegate = delegate; }

    void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) override;

private:
    JSONLoader m_configureLoader;
    EBOnSaleDataRequestDelegate* m_delegate = nullptr;
};
