#pragma once

#include <cstdint>
#include <random>

// The 32-bit Mersenne Twister, std::mt19937, on 32-bit words: the same
// sequence, drawn several times faster, as std::mt19937 keeps its words in
// 64-bit integers here.
using MersenneTwister = std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11, 0xffffffffu, 7,
                                                     0x9d2c5680u, 15, 0xefc60000u, 18, 1812433253u>;

// The one random source of the game: the Mersenne Twister, its state filled
// from the seed by a linear congruential recurrence, seed 0 at every start,
// so every run draws the same sequence.
struct RandomSource {
    MersenneTwister engine;
};

void random_reset(RandomSource& random, std::uint32_t seed);

// One draw r, 0 <= r <= 1 - 2^-32: the tempered output times 2^-32.
double random_draw(RandomSource& random);
