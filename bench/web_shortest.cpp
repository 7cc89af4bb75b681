// The batch table's number text where the C++ library has no floating-point std::to_chars,
// timed in WebAssembly: Google Benchmark is not built for emscripten, so this loop takes the
// best of 7 rounds of a million numbers over the spread of a table, 10^-4 to 10^5 with all
// their digits. Built and run by hand (node runs the WebAssembly):
//   em++ -std=c++20 -O3 -ffp-contract=off -I. bench/web_shortest.cpp driver/shortest.cpp \
//       -o build/web_shortest.js && node --no-experimental-fetch build/web_shortest.js
// (NODE_PATH=/usr/share/nodejs for Debian's emscripten)
// and natively the same way with g++ for the figures beside it.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "driver/shortest.h"

namespace {

template <class T>
double nanoseconds_per_number(bool portable) {
    std::vector<T> values(1024);
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> exponent(-4.0, 5.0);
    for (T& v : values) v = T(std::pow(10.0, exponent(rng)));
    constexpr int kNumbers = 1000000;
    double best = 1e300;
    std::size_t length = 0;  // read, so that the loop is not optimized away
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kNumbers; ++i) {
            const T v = values[std::size_t(i) % values.size()];
            const std::string s =
                portable ? driver::shortest_text_portable(v) : driver::shortest_text(v);
            length += s.size();
        }
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / kNumbers);
    }
    if (length == 0) std::puts("");
    return best;
}

}  // namespace

int main() {
    std::printf("shortest_text_portable: float %.1f ns, double %.1f ns\n",
                nanoseconds_per_number<float>(true), nanoseconds_per_number<double>(true));
    std::printf("shortest_text:          float %.1f ns, double %.1f ns\n",
                nanoseconds_per_number<float>(false), nanoseconds_per_number<double>(false));
}
