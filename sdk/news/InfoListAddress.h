// The address the info list and the news records ask for the server's news
// rows: "<base>/api/index.php?m=info&device=..&version=..&appid=..&lang=..".
#pragma once

#include <string>
#include <vector>

struct InfoListQuery {
    // "<model>-<system name>_<system version>".
    std::string device;
    // The application's short version.
    std::string version;
    // The edition's store id.
    std::string appid;
    // The preferred languages, most preferred first.
    std::vector<std::string> languages;
};

// This install's values.
InfoListQuery currentInfoListQuery();

// Exactly one "/" between the base and the path, each value percent-encoded;
// lang is the first language, or "en" when there is none.
std::string infoListAddress(const std::string& base, const InfoListQuery& query);
// On the game server, with this install's values.
std::string infoListAddress();
