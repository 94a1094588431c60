#include "game/random_source.h"

#include <cstddef>

namespace {

// Fills the twister's state the game's own way: word 0 is the seed and every
// later word is the one before times 1664525 plus 1013904223, modulo 2^32.
// The engine then regenerates the whole state before its first output.
struct LinearFill {
    using result_type = std::uint32_t;
    std::uint32_t seed;

    template <typename Iterator>
    void generate(Iterator first, Iterator last) const {
        std::uint32_t word = seed;
        for (Iterator at = first; at != last; ++at) {
            *at = word;
            word = word * 1664525u + 1013904223u;
        }
    }
};

}  // namespace

void random_reset(RandomSource& random, std::uint32_t seed) {
    LinearFill fill{seed};
    random.engine.seed(fill);
}

double random_draw(RandomSource& random) { return static_cast<double>(random.engine()) * 0x1p-32; }
