// Stands in for the director's frame loop in tests: each "frame" drains the
// main-thread queue, as the director does once per frame.
#pragma once

#include <functional>

namespace velorin_test {

// Runs frames until done() holds or the time runs out; returns done().
// The default is generous: the waits are for loopback replies and worker
// threads, which a loaded machine under the sanitizers can hold up for
// seconds, and a wait that ends well costs only what it waited.
bool runFramesUntil(const std::function<bool()>& done, double seconds = 30.0);

// Runs frames for the given time.
void runFramesFor(double seconds);

} // namespace velorin_test
