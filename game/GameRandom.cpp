#include "game/GameRandom.h"

#include <cstdlib>
#include <random>

namespace GameRandom {

namespace {

    // The game's own generator: the C library's may be reseeded by code that
    // wants the time (the game settings seed it when they are first made), which
    // would end a seeded run's sequence. Unseeded, every run starts elsewhere.
    std::mt19937& engine()
    {
        static std::mt19937 generator(std::random_device {}());
        return generator;
    }

    Source g_source = nullptr;

} // namespace

int next()
{
    // The top 31 bits: [0, kMax].
    return g_source ? g_source() : static_cast<int>(engine()() >> 1);
}

double unit() { return static_cast<double>(next()) / 2147483648.0; }

void seed(unsigned int value)
{
    engine().seed(value);
    std::srand(value);
}

void setSource(Source source) { g_source = source; }

} // namespace GameRandom
