/*
 * Pins the random numbers the game depends on: the first draws from seed 0, and the game's own
 * engine against std::mt19937.
 */
#include "game/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

TEST(RandomSource, FirstSevenDrawsFromSeedZero) {
    RandomSource random;
    random_reset(random, 0);
    const double expected[] = {0.3300995409954339, 0.3290384791325778, 0.5324827746953815, 0.7599449595436454,
                               0.6424803049303591, 0.6527107947040349, 0.29561160993762314};
    for (double want : expected) EXPECT_DOUBLE_EQ(random_draw(random), want);
}

// Our engine on 32-bit words is the standard one, output for output, from any
// seed.
TEST(RandomSource, TheEngineIsTheStandardMersenneTwister) {
    for (const std::uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
        MersenneTwister ours(seed);
        std::mt19937 standard(seed);
        // The engine's state is 624 words, so 100000 outputs renew it about 160 times and test the
        // refill too.
        for (int i = 0; i < 100000; ++i) ASSERT_EQ(ours(), standard()) << "seed " << seed << ", output " << i;
    }
}
