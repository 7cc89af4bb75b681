// The residual Helmholtz energy of IAPWS-95 and the math functions under it, timed in
// WebAssembly against the same loop natively: the calculation that most of a modern brine
// table spends its time in. Google Benchmark is not built for emscripten, so each loop takes
// the best of 7 rounds. Built and run by hand (node runs the WebAssembly):
//   em++ -std=c++20 -O3 -ffp-contract=off -I. -o build/web_helmholtz.js
//       bench/web_helmholtz.cpp eos/helmholtz/helmholtz.cpp eos/water/iapws95.cpp
//   node --no-experimental-fetch build/web_helmholtz.js
// (NODE_PATH=/usr/share/nodejs for Debian's emscripten)
// and natively the same way with g++ -msse2 -mfpmath=sse for the figures beside it.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace {

// Nanoseconds per call of f(i) over i = 0 .. calls-1, the best of 7 rounds; the sum of the
// results is kept so that the loop is not optimized away.
template <class F>
double nanoseconds_per_call(F f, int calls) {
    double best = 1e300;
    double sum = 0.0;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) sum += f(i);
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / calls);
    }
    if (sum == 0.0) std::puts("");
    return best;
}

}  // namespace

int main() {
    // Liquid and vapour states of brine inclusions' isochores: 2 to 1000 kg/m3, 0 to 700 °C.
    const eos::helmholtz::Fluid& water = eos::water::iapws95();
    struct State {
        double delta;
        double tau;
    };
    std::vector<State> states(1024);
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> rho(2.0, 1000.0);
    std::uniform_real_distribution<double> T(273.15, 973.15);
    for (State& s : states) s = {rho(rng) / water.rhoc, water.Tc / T(rng)};
    const auto state = [&](int i) { return states[std::size_t(i) % states.size()]; };

    std::printf("residual (IAPWS-95): %.0f ns\n",
                nanoseconds_per_call(
                    [&](int i) {
                        const State s = state(i);
                        return eos::helmholtz::residual(water, s.delta, s.tau).phi_delta;
                    },
                    200000));
    constexpr int kCalls = 5000000;
    std::printf(
        "exp %.1f ns, log %.1f ns, pow %.1f ns, powf %.1f ns\n",
        nanoseconds_per_call([](int i) { return std::exp(-1e-6 * double(i)); }, kCalls),
        nanoseconds_per_call([](int i) { return std::log(1.0 + 1e-6 * double(i)); }, kCalls),
        nanoseconds_per_call([](int i) { return std::pow(1.0 + 1e-7 * double(i), 0.37); }, kCalls),
        nanoseconds_per_call([](int i) { return double(std::pow(1.0f + 1e-7f * float(i), 0.37f)); },
                             kCalls));
}
