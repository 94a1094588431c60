#pragma once

#include <cstdint>
#include <random>

// The one random source of the game: the 32-bit Mersenne Twister, its state
// filled from the seed by a linear congruential recurrence, seed 0 at every
// start, so every run draws the same sequence.
struct RandomSource {
    std::mt19937 engine;
};

void random_reset(RandomSource& random, std::uint32_t seed);

// One draw r, 0 <= r <= 1 - 2^-32: the tempered output times 2^-32.
double random_draw(RandomSource& random);
