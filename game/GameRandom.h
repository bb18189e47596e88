// The game's one source of random numbers. Every draw of play (spawns, catch
// rolls, flee curves, rewards) goes through it, so a run started with a
// seed (`--seed N`) plays the same way every time, and a test can replace
// the source with a fixed sequence.
#pragma once

namespace GameRandom {

// The largest value `next` returns; draws are in [0, kMax], the range of the
// C library's rand() on this system, so "rand() / 2^31" lies in [0, 1). The
// draws come from the game's own generator, started from a random seed.
constexpr int kMax = 2147483647;

// A draw in [0, kMax].
int next();
// A draw in [0, 1): next() / 2^31.
double unit();

// Restarts the sequence from the seed (the C library's generator too, which
// the engine's particles draw from).
void seed(unsigned int value);

// Replaces the source; null restores the seeded generator. For tests.
using Source = int (*)();
void setSource(Source source);

} // namespace GameRandom
