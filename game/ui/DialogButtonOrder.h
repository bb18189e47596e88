// The one order of the buttons of every dialog that asks the player to
// confirm or cancel, whichever class draws it (the game's slide-in dialogs,
// the engine-drawn alerts): the confirming button on the left, the
// cancelling one on the right, so that a player's thumb learns one place
// for each.
#pragma once

struct DialogButtonOrder {
    // The side a button takes in a row of two: 0 left, 1 right.
    static constexpr int column(bool cancels) { return cancels ? 1 : 0; }
};
