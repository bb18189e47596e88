// The common ground of the goods shop's requests to the game server's
// business module ("business/index.php?module=<name>&..."): the query's
// fields, each value percent-encoded, the device's identifier (the install
// id), the fixed project id and the time stamp. The replies are JSON and are
// never kept in the download cache beyond this run: each URL carries its own
// time stamp, and a reply only answers the request that asked.
#pragma once

#include "engine2d/platform/HttpClient.h"

#include <json/value.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class JSONLoader;

class EBDataRequest {
public:
    // The project id that names this game to the business module.
    static constexpr const char* kProjectId = "2";

    // The time stamps' clock: whole seconds since 1970. Tests set a fixed
    // one; an empty function restores the system's.
    using Clock = std::function<std::time_t()>;
    static void setClock(Clock clock);
    static std::time_t now();

    // The install id, which stands for the device's identifier.
    static std::string udid();

    // The game server's business module address for the module and fields,
    // in order, each value percent-encoded.
    static std::string moduleURL(
        const std::string& module, const std::vector<std::pair<std::string, std::string>>& fields);

    // The decimal signature of the text, as the server prints it.
    static std::string signText(const std::string& text);

    // An error of the request's own: the domain and code, and a description
    // that names both.
    static engine2d::HttpError makeError(const std::string& domain, int code);

    // The records of a list reply {"status":"ok","info":[rows]}: rejected
    // rows left out (one line counts them), the rest in the server's order.
    // None when the reply is no such list.
    template <class Model>
    static std::optional<std::vector<std::shared_ptr<Model>>> parseList(const Json::Value& reply, const char* what)
    {
        if (!reply.isObject() || reply["status"] != "ok" || !reply["info"].isArray()) {
            return std::nullopt;
        }
        std::vector<std::shared_ptr<Model>> models;
        std::size_t dropped = 0;
        for (const Json::Value& row : reply["info"]) {
            if (auto model = Model::modelWithDictionary(row)) {
                models.push_back(std::move(model));
            } else {
                ++dropped;
            }
        }
        if (dropped > 0) {
            reportDropped(dropped, what);
        }
        return models;
    }

protected:
    EBDataRequest() = default;
    ~EBDataRequest() = default;

    // Points the loader at the URL with the delegate and method; replies are
    // kept for this run only.
    static void configure(JSONLoader& loader, const std::string& url, const std::string& method);

private:
    static void reportDropped(std::size_t count, const char* what);
};
