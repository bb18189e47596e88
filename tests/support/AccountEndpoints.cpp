#include "tests/support/AccountEndpoints.h"

#include "tests/support/ServerFormats.h"

#include <httplib.h>
#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <set>
#include <tuple>
#include <utility>

namespace velorin_test {

namespace {

    // What the server keeps of a registered user: the password's MD5, as
    // the client sends it, and the user id.
    struct AccountUser {
        // Stored exactly as register received it and compared verbatim at login. addUser hashes a
        // plain password itself.
        std::string passwordMd5;
        std::string userId;
    };

    // Requests to these paths must carry json_data and token in a form body, and both are checked.
    // serverTime and heartbeat are not listed and are answered without checks.
    const char* const kSignedPaths[] = {
        "user/register",
        "user/login",
        "user/logout",
        "unit/switchconfig",
        "storage/getList",
        "storage/getdata",
        "storage/save",
        "storage/delete",
        "storage/getLastestData",
        "storage/archive",
        "order/record",
    };

    // These paths need a login_token that resolves to an account, plus the url_to that login
    // handed out.
    bool isSessionPath(const std::string& path)
    {
        return path == "user/logout" || path == "order/record" || path.rfind("storage/", 0) == 0;
    }

    std::string lower(std::string text)
    {
        for (char& c : text) {
            // tolower gets an unsigned char value, because a negative char would be out of its
            // range.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }

    // The server's own key order: keys that start with digits by their
    // number, then the rest of the key without regard to case; other keys
    // wholly without regard to case.
    bool serverKeyBefore(const std::string& a, const std::string& b)
    {
        auto split = [](const std::string& key) {
            size_t digits = 0;
            while (digits < key.size() && std::isdigit(static_cast<unsigned char>(key[digits]))) {
                ++digits;
            }
            return digits;
        };
        size_t da = split(a);
        size_t db = split(b);
        if (da > 0 && db > 0) {
            std::string na = a.substr(0, da);
            std::string nb = b.substr(0, db);
            // Leading zeros are dropped but one character is always kept: "007" becomes "7" and
            // "000" becomes "0", since npos is clamped to size-1.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size() - 1));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size() - 1));
            if (na.size() != nb.size() || na != nb) {
                // Length first, then text, gives numeric order without parsing or overflow: "9"
                // sorts before "10" because it is shorter.
                return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
            }
            // Equal numbers fall back to the rest of the key without case, so "02A" sorts before
            // "2b".
            return lower(a.substr(da)) < lower(b.substr(db));
        }
        // Keys that differ only by case compare equal here. stable_sort then leaves them in
        // std::map's byte order.
        return lower(a) < lower(b);
    }

    std::string body(const Json::Value& value)
    {
        Json::StreamWriterBuilder writer;
        // An empty indentation writes compact JSON.
        writer["indentation"] = "";
        return Json::writeString(writer, value);
    }

    Reply withBody(const std::string& text)
    {
        Reply reply;
        reply.body = text;
        return reply;
    }

    Reply ok(const Json::Value& data)
    {
        Json::Value reply(Json::objectValue);
        reply["status"] = "ok";
        reply["data"] = data;
        return withBody(body(reply));
    }

    Reply fail(const char* errorNumber)
    {
        Json::Value reply(Json::objectValue);
        reply["status"] = "fail";
        reply["data"]["error_no"] = errorNumber;
        return withBody(body(reply));
    }

    std::map<std::string, std::string> parseForm(const std::string& text)
    {
        httplib::Params params;
        httplib::detail::parse_query_text(text, params);
        // Params is a multimap, and building a map from it keeps only the first value of a
        // repeated key.
        return std::map<std::string, std::string>(params.begin(), params.end());
    }

} // namespace

struct AccountEndpoints::State {
    using SlotKey = std::tuple<std::string, std::string, std::string>; // account, key, version
    using CallKey = std::pair<std::string, std::size_t>; // path, index

    // Guards every field below. released is notified by release, releaseCall and the destructor.
    std::mutex mutex;
    std::condition_variable released;
    std::string appKey;
    std::string secretKey;
    // Used for the serverTime reply and for login_time only. Token times are never compared with
    // it.
    std::int64_t serverTime = 0;
    std::string switchConfig = R"({"general":1,"heartbeat":5,"storage":1})";
    // Anonymous logins get an empty user_name; when this is set to nullopt, the field is left out
    // of the reply.
    std::optional<std::string> anonymousUserName = std::string();
    std::map<std::string, Reply> fixed;
    std::map<CallKey, Reply> fixedCalls;
    std::map<std::string, AccountUser> users;
    // Login token to account.
    std::map<std::string, std::string> sessions;
    std::map<SlotKey, std::string> slots;
    // Every request in arrival order, including ones that failed checks, got fixed replies or are
    // still held.
    std::vector<Call> calls;
    std::set<std::string> held;
    // Single calls let through while their path is still held.
    std::set<CallKey> releasedCalls;
    bool stopping = false;
    // Shared by register and addUser.
    int nextUserId = 1001;

    Reply answer(const std::string& path, const RecordedRequest& request);
    Reply serve(const Call& call);
};

// Swaps each pair of characters but never touches the last four. "abcdefgh" becomes "badcefgh",
// and strings under five characters stay as they are. Because a swap undoes itself, the same
// function also scrambles.
std::string AccountEndpoints::undoScramble(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i + 4 < out.size(); i += 2) {
        std::swap(out[i], out[i + 1]);
    }
    return out;
}

std::string AccountEndpoints::md5Hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    return server::hexFromBytes(std::string(reinterpret_cast<char*>(digest), length));
}

// Drops "sign", orders the remaining keys the server's way, joins their values with no separator,
// and returns md5(md5(joined) + secret). For example, keys 9, 10, a and b with values z, y, x and
// 2 join to "zyx2".
std::string AccountEndpoints::signOf(const std::map<std::string, std::string>& parameters, const std::string& secretKey)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : parameters) {
        if (key != "sign") {
            keys.push_back(key);
        }
    }
    std::stable_sort(keys.begin(), keys.end(), serverKeyBefore);
    std::string joined;
    for (const std::string& key : keys) {
        joined += parameters.at(key);
    }
    return md5Hex(md5Hex(joined) + secretKey);
}

// The middle part is the first 16 hex characters of md5(time + appKey + secret).
std::string AccountEndpoints::tokenAt(std::int64_t seconds, const std::string& appKey, const std::string& secretKey)
{
    std::string time = std::to_string(seconds);
    return server::base64Encode(appKey + "." + md5Hex(time + appKey + secretKey).substr(0, 16) + "." + time);
}

// Gives nullopt when base64 fails, when the JSON is not an object, or when any member is not a
// string (so a number rejects the whole request). The Call's parameters then stay empty and
// signHolds stays false.
std::optional<std::map<std::string, std::string>> AccountEndpoints::decodeJsonData(const std::string& value)
{
    std::optional<std::string> json = server::base64Decode(undoScramble(value));
    if (!json) {
        return std::nullopt;
    }
    Json::Value object;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(json->data(), json->data() + json->size(), &object, &errors) || !object.isObject()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> parameters;
    for (const std::string& key : object.getMemberNames()) {
        if (!object[key].isString()) {
            return std::nullopt;
        }
        parameters[key] = object[key].asString();
    }
    return parameters;
}

AccountEndpoints::AccountEndpoints(TestServer& server, std::string appKey, std::string secretKey, std::int64_t serverTime)
    : m_server(server)
    , m_state(std::make_shared<State>())
{
    m_state->appKey = std::move(appKey);
    m_state->secretKey = std::move(secretKey);
    m_state->serverTime = serverTime;
    std::vector<std::string> paths(std::begin(kSignedPaths), std::end(kSignedPaths));
    paths.push_back("unit/serverTime");
    paths.push_back("user/heartbeat");
    for (const std::string& path : paths) {
        // Each handler holds its own shared_ptr to State, so State outlives the handlers even
        // after this object is gone.
        m_server.handle(kPrefix + path, [state = m_state, path](const RecordedRequest& request) {
            return state->answer(path, request);
        });
    }
}

// Without stopping, any request still held would wait forever once no one can release it.
AccountEndpoints::~AccountEndpoints()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->released.notify_all();
}

std::string AccountEndpoints::baseUrl() const
{
    return m_server.url(kPrefix);
}

Reply AccountEndpoints::State::answer(const std::string& path, const RecordedRequest& request)
{
    Call call;
    call.path = path;
    call.method = request.method;
    call.query = request.query;
    call.urlTo = request.queryValue("url_to");
    const bool isSigned = std::find(std::begin(kSignedPaths), std::end(kSignedPaths), path) != std::end(kSignedPaths);
    // Everything from here on reads or writes shared state.
    std::unique_lock<std::mutex> lock(mutex);
    if (path == "user/heartbeat") {
        call.parameters = parseForm(request.query);
    } else if (isSigned) {
        std::map<std::string, std::string> form = parseForm(request.body);
        // A missing json_data is read as an empty string.
        if (auto parameters = decodeJsonData(form["json_data"])) {
            call.parameters = *parameters;
            auto sign = call.parameters.find("sign");
            call.signHolds = sign != call.parameters.end() && sign->second == signOf(call.parameters, secretKey);
        }
        // "<key>.<16 digits>.<time>": the time is what the digits vouch for.
        std::optional<std::string> token = server::base64Decode(form["token"]);
        size_t lastDot = token ? token->rfind('.') : std::string::npos;
        if (lastDot != std::string::npos && lastDot + 1 < token->size()) {
            std::string time = token->substr(lastDot + 1);
            // Up to 18 digits always fits in a long long, so stoll can't overflow. An empty time
            // is ruled out by the check above.
            if (time.find_first_not_of("0123456789") == std::string::npos && time.size() < 19) {
                call.tokenTime = std::stoll(time);
                // Any time is accepted as long as the token is exactly the one tokenAt builds for
                // that time.
                call.tokenHolds = *token == server::base64Decode(tokenAt(call.tokenTime, appKey, secretKey));
            }
        }
    }
    if (auto token = call.parameters.find("login_token");
        isSessionPath(path) && token != call.parameters.end()) {
        // An unknown token leaves account empty, which serve answers with the stop-heartbeat
        // error.
        if (auto session = sessions.find(token->second); session != sessions.end()) {
            call.account = session->second;
        }
    }
    // The index counts earlier calls to the same path, so the first call is 0. answerCall and
    // releaseCall use the same index.
    const CallKey key(path,
        static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [&path](const Call& earlier) { return earlier.path == path; })));
    calls.push_back(call);
    Reply reply;
    // Precedence: a per-call reply, then a per-path reply, then the checks, then serve.
    if (auto fixedCall = fixedCalls.find(key); fixedCall != fixedCalls.end()) {
        reply = fixedCall->second;
    } else if (auto fixedReply = fixed.find(path); fixedReply != fixed.end()) {
        reply = fixedReply->second;
    } else if (isSigned && (!call.signHolds || !call.tokenHolds)) {
        reply = fail(kErrorBadRequest);
    } else {
        reply = serve(call);
    }
    // The reply is already fixed before the wait, so changes made during a hold don't affect it.
    // The wait releases the mutex so other requests and setters can run.
    released.wait(lock, [&] { return stopping || !held.count(path) || releasedCalls.count(key); });
    return reply;
}

Reply AccountEndpoints::State::serve(const Call& call)
{
    const std::string& path = call.path;
    auto parameter = [&call](const char* key) {
        auto found = call.parameters.find(key);
        return found != call.parameters.end() ? found->second : std::string();
    };
    // url_to must match what login returned, and the token must resolve.
    if (isSessionPath(path) && (call.urlTo != kUrlTo || !call.account)) {
        return fail(kErrorStopHeartbeat);
    }
    if (path == "unit/serverTime") {
        return ok(std::to_string(serverTime));
    }
    if (path == "unit/switchconfig") {
        Json::Value data;
        Json::Reader().parse(switchConfig, data);
        return ok(data);
    }
    if (path == "user/register") {
        // An empty or already registered name fails with the name-taken error.
        if (parameter("user_name").empty() || users.count(parameter("user_name"))) {
            return fail(kErrorNameTaken);
        }
        AccountUser user { parameter("password"), std::to_string(nextUserId++) };
        users[parameter("user_name")] = user;
        Json::Value data(Json::objectValue);
        data["user_id"] = user.userId;
        return ok(data);
    }
    if (path == "user/login") {
        std::string name = parameter("user_name");
        // With no user_name the login is anonymous: the user id comes from uid and no password is
        // checked.
        std::string userId = "anonymous-" + parameter("uid");
        if (!name.empty()) {
            auto user = users.find(name);
            if (user == users.end() || user->second.passwordMd5 != parameter("password")) {
                return fail(kErrorLogin);
            }
            userId = user->second.userId;
        }
        const std::string token = "login-token-" + userId;
        // The same user logging in again gets the same token, and its entry is overwritten.
        sessions[token] = name;
        Json::Value data(Json::objectValue);
        data["login_token"] = token;
        data["user_id"] = userId;
        data["login_time"] = std::to_string(serverTime);
        if (!name.empty()) {
            data["user_name"] = name;
        } else if (anonymousUserName) {
            data["user_name"] = *anonymousUserName;
        }
        data["url_to"] = kUrlTo;
        return ok(data);
    }
    if (path == "user/logout" || path == "user/heartbeat") {
        return ok(Json::Value(Json::objectValue));
    }
    if (path == "order/record") {
        return ok(Json::Value(Json::arrayValue));
    }
    // Only storage paths get this far, and the session check has already set account.
    const std::string& account = *call.account;
    const SlotKey slotKey(account, parameter("key"), parameter("version"));
    if (path == "storage/save" || path == "storage/archive") {
        slots[slotKey] = parameter("data");
        return ok(Json::Value(Json::objectValue));
    }
    if (path == "storage/delete") {
        return slots.erase(slotKey) ? ok(Json::Value(Json::objectValue)) : fail(kErrorNoData);
    }
    if (path == "storage/getdata") {
        auto found = slots.find(slotKey);
        return found != slots.end() ? ok(found->second) : fail(kErrorNoData);
    }
    // The list of the account's versions of a key, and its latest version's
    // data.
    Json::Value versions(Json::arrayValue);
    const std::string* latest = nullptr;
    // Slots are ordered by tuple, so versions come in string order and latest ends up at the
    // greatest one: for "9" and "10" the list is ["10","9"] and latest is "9".
    for (const auto& [stored, data] : slots) {
        if (std::get<0>(stored) == account && std::get<1>(stored) == std::get<1>(slotKey)) {
            versions.append(std::get<2>(stored));
            latest = &data;
        }
    }
    if (path == "storage/getList") {
        return ok(versions);
    }
    // The path that remains, storage/getLastestData.
    return latest ? ok(*latest) : fail(kErrorNoData);
}

// Takes effect from the next request on; a reply already computed keeps the old value.
void AccountEndpoints::setSwitchConfig(const std::string& dataJson)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->switchConfig = dataJson;
}

void AccountEndpoints::setServerTime(std::int64_t seconds)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->serverTime = seconds;
}

void AccountEndpoints::setAnonymousUserName(const std::optional<std::string>& name)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->anonymousUserName = name;
}

// Applies to every later call of the path unless answerCall names that call's index.
void AccountEndpoints::answer(const std::string& path, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->fixed[path] = reply;
}

void AccountEndpoints::answerCall(const std::string& path, std::size_t index, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->fixedCalls[{ path, index }] = reply;
}

// Calls to the path wait at the end of answer until release, a releaseCall for their index, or the
// destructor.
void AccountEndpoints::hold(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->held.insert(path);
}

void AccountEndpoints::release(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->held.erase(path);
    }
    m_state->released.notify_all();
}

void AccountEndpoints::releaseCall(const std::string& path, std::size_t index)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->releasedCalls.insert({ path, index });
    }
    m_state->released.notify_all();
}

void AccountEndpoints::addUser(const std::string& userName, const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Hashed here so that a login sending the password's MD5 matches the stored value.
    m_state->users[userName] = AccountUser { md5Hex(password), std::to_string(m_state->nextUserId++) };
}

void AccountEndpoints::putSlot(
    const std::string& account, const std::string& key, const std::string& version, const std::string& data)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->slots[{ account, key, version }] = data;
}

std::optional<std::string> AccountEndpoints::slot(
    const std::string& account, const std::string& key, const std::string& version) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto found = m_state->slots.find({ account, key, version });
    if (found == m_state->slots.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string AccountEndpoints::loginTokenOf(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Returns the first token in map order that belongs to the account, and "" when none does.
    // Anonymous sessions belong to "".
    for (const auto& [token, owner] : m_state->sessions) {
        if (owner == account) {
            return token;
        }
    }
    return "";
}

std::vector<AccountEndpoints::Call> AccountEndpoints::calls(const std::string& path) const
{
    std::vector<Call> matching;
    // Filters a copy taken under the lock by calls(), so the lock is not held here.
    for (const Call& call : calls()) {
        if (call.path == path) {
            matching.push_back(call);
        }
    }
    return matching;
}

std::vector<AccountEndpoints::Call> AccountEndpoints::calls() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // A copy, so the caller can read it while requests keep arriving.
    return m_state->calls;
}

} // namespace velorin_test
