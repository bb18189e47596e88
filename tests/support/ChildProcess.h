// Code that must never block, run where a regression cannot hang the suite.
#pragma once

#include <functional>

namespace velorin_test {

// Runs `body` in a forked child and tells whether it returned true. A child
// still blocked after a minute (far beyond any honest run) is ended by an
// alarm and counts as false, so the test fails instead of waiting for ever.
bool passesInChild(const std::function<bool()>& body);

} // namespace velorin_test
