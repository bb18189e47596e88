#include "game/GameRandom.h"

#include <cstdlib>

namespace GameRandom {

namespace {

    Source g_source = nullptr;

} // namespace

int next() { return g_source ? g_source() : std::rand(); }

double unit() { return static_cast<double>(next()) / 2147483648.0; }

void seed(unsigned int value) { std::srand(value); }

void setSource(Source source) { g_source = source; }

} // namespace GameRandom
