// The "PlayerEntity" records of the player store, fetched by the install
// identifier (always as a bound parameter).
#pragma once

#include <string>

class PlayerEntityManager {
public:
    static bool isUserExist(const std::string& userId);
    // The record of a new player: 200 coins with their check, name "torvik",
    // the main player's collections; committed at once.
    static bool insertNewRecord();
};
