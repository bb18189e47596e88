// What the command bridge asks of the ad-view builder that made it.
#pragma once

#include <string>

class TMBigHandlerProtocol {
public:
    // Play a video ad from this address.
    virtual void createMovieController(const std::string& url) = 0;
    // The bridge's page closed: show the ad views again.
    virtual void closeView() = 0;

protected:
    ~TMBigHandlerProtocol() = default;
};
