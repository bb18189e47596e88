/*
 * Static helpers shared by the goods shop's requests: a replaceable clock for time stamps, the
 * install id, the business module URL, the decimal signature, the request's own errors, loader
 * setup and the log line for dropped rows. The clock is one function-local static, so setClock
 * changes every later now() across all requests.
 */
#include "services/goodsshop/EBDataRequest.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Report.h"
#include "services/FRSign.h"
#include "services/JSONLoader.h"

namespace {

EBDataRequest::Clock& sharedClock()
{
    // Built on first use and empty until setClock is given a function.
    static EBDataRequest::Clock shared;
    return shared;
}

} // namespace

void EBDataRequest::setClock(Clock clock) { sharedClock() = std::move(clock); }

std::time_t EBDataRequest::now() { return sharedClock() ? sharedClock()() : std::time(nullptr); }

std::string EBDataRequest::udid() { return engine2d::InstallId::get(); }

std::string EBDataRequest::moduleURL(
    const std::string& module, const std::vector<std::pair<std::string, std::string>>& fields)
{
    using engine2d::HttpClient;
    // The business path ends where the module name goes, so the encoded module is appended
    // directly and each field follows with "&"; for module "goods_list" and the field
    // ("projectid", "2") the tail reads goods_list&projectid=2.
    std::string url = joinUrl(serverAddress(Server::Game), ServerPath::kBusiness) + HttpClient::percentEncode(module);
    for (const auto& [key, value] : fields) {
        // Only values are encoded; keys go in as written, so they must already be URL-safe.
        url += "&" + key + "=" + HttpClient::percentEncode(value);
    }
    return url;
}

std::string EBDataRequest::signText(const std::string& text)
{
    // Printed in plain decimal with no padding, and with a leading "-" when the value is negative.
    return std::to_string(static_cast<long>(FRSign::sign(text)));
}

engine2d::HttpError EBDataRequest::makeError(const std::string& domain, int code)
{
    engine2d::HttpError error;
    error.domain = domain;
    error.code = code;
    // For domain "X" and code 404 this reads "The operation couldn't be completed. (X error
    // 404.)".
    error.description = "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
    return error;
}

void EBDataRequest::configure(JSONLoader& loader, const std::string& url, const std::string& method)
{
    loader.setJsonURL(url);
    loader.setRequestMethod(method);
    loader.setCacheStorage(engine2d::HttpCacheStorage::None);
}

void EBDataRequest::reportDropped(std::size_t count, const char* what)
{
    // %zu matches std::size_t; what names the list, such as "history" or "offers".
    engine2d::report("goods shop: %zu rows of the server's %s are malformed or badly signed; left out", count, what);
}
