// What a kill would leave on the disk at each moment of some work. While
// recording, each call that starts or ends a step of the record stores (a
// lock taken, the journal's removal or truncation that commits a
// transaction) first copies the game's folders (Documents and Library, with
// the stores and the settings file) aside, as they stand before the call.
// A kill between two such calls leaves the same files once the store has
// rolled back what its journal still holds, so these copies are every state
// a kill can leave. A lock comes before the reads of every transaction, so
// the moments between the stores' commits and another file's write (the
// settings) are among them too; the state after the work is taken by hand.
//
// The stores are opened after wrapStores and closed before stopRecording.
#pragma once

#include <string>

namespace velorin_test {

class KillPoints {
public:
    // Wraps SQLite's default file layer for the stores opened from now.
    static void wrapStores();
    // Starts recording into `folder`, made afresh, with a copy of the
    // folders as they stand.
    static void startRecording(const std::string& folder);
    // Copies the game's folders aside now (the state after the work, say).
    static void take();
    // Stops recording and gives the default file layer back; the number of
    // copies taken.
    static int stopRecording();
    // Puts copy n (from 0) in place of the game's folders.
    static void restore(int n);

    KillPoints() = delete;
};

} // namespace velorin_test
