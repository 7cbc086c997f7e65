#pragma once
// The game's one seedable source of random numbers.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace pf {

// One seedable source of random numbers for the whole game.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    // Starts the generator again from a seed.
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    // A whole number from lo to hi, both included: from the script first, then from the generator.
    int range(int lo, int hi);
    // A real in [0, 1): from the script first, then from the generator.
    double unit();
    // Lets a test script the numbers that follow: consumed first, in order, by range() (as a whole
    // number) and unit() (as it is). Replaces the scripted numbers still to come.
    void script(std::vector<double> values);

private:
    std::mt19937_64 engine_;
    std::vector<double> scripted_;
    std::size_t scriptedPos_ = 0;
};

}  // namespace pf
