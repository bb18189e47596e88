// The publishing game's settings at the cross-promotion server: whether
// installs of listed games pay, in which currency and at which rate, and
// whether more games are enabled at all.
#pragma once

#include <cstdint>
#include <string>

class TMMPublisher {
public:
    std::string appid;
    // Nonzero: installs of listed games pay rewards.
    std::int64_t incentive = 0;
    std::string currencyname;
    // Coins per reward unit; whole numbers when they come from the server.
    double currencyrate = 0.0;
    bool platformstatus = false;

private:
    friend class TMMDataFetcher;
    std::int64_t m_rowId = 0;
};
