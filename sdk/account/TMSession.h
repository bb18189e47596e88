// What one successful log-in gives: the requests of its account (log-out,
// cloud save slots, purchase records, the heartbeat) go with it. The engine
// numbers its requests in the order they are sent, so a session knows which
// of two log-ins was asked for last.
#pragma once

#include <string>

struct TMSession {
    // The number of the log-in request that opened it; 0 for none.
    int loginRequest = 0;
    std::string loginToken; // "login_token"
    std::string urlTo; // "url_to"
    std::string userId; // "user_id"
    std::string userName; // "user_name"
    std::string loginTime; // "login_time"
};
