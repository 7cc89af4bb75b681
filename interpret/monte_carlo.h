#pragma once
// Monte Carlo over uncertain inputs: random numbers that depend only on (seed, row, draw),
// percentiles of a sample, and a loop that runs a calculation over N draws.
//
// Every number is made from 64-bit integer arithmetic, IEEE additions, multiplications,
// divisions and square roots, and frexp; no library distribution and no library logarithm,
// whose results differ between standard libraries. So the same (seed, row, draw) gives the
// same bits on every platform, compiler and thread count.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace interpret {

/// SplitMix64 (Steele, Lea & Flood 2014, "Fast splittable pseudorandom number generators",
/// OOPSLA '14): a Weyl sequence of step 0x9e3779b97f4a7c15 through a 64-bit mixing function.
struct SplitMix64 {
    std::uint64_t state;
    /// The next 64 random bits.
    std::uint64_t next();
};

/// The mixing function of SplitMix64 (a bijection of the 64-bit integers).
std::uint64_t mix64(std::uint64_t z);

/// Natural logarithm of x > 0 from IEEE arithmetic alone, within 2 ulp of the exact value;
/// no value for x not positive and finite.
std::optional<double> portable_log(double x);

/// The random numbers of one draw of one row: a SplitMix64 stream whose state starts at
/// mix64(mix64(mix64(seed) + row) + draw) (sums modulo 2^64), so that draws can be computed in
/// any order and on any thread.
class RandomStream {
  public:
    RandomStream(std::uint64_t seed, std::uint64_t row, std::uint64_t draw);

    /// The next 64 random bits.
    std::uint64_t bits() { return generator_.next(); }
    /// Uniform on the open interval (0, 1): (k + 1/2) / 2^52 for a random 52-bit k.
    double uniform();
    /// Standard normal, by the polar method of Marsaglia & Bray (1964, SIAM Review 6, 260);
    /// each accepted pair gives two values, the second kept for the next call.
    double normal();
    /// Normal with mean `mean` and standard deviation `sd`.
    double normal(double mean, double sd) { return mean + sd * normal(); }

  private:
    SplitMix64 generator_;
    std::optional<double> spare_;
};

/// The p-quantile (0 <= p <= 1) of a sample by linear interpolation between order
/// statistics: h = (n - 1) p, Q = x[floor h] + (h - floor h)(x[floor h + 1] - x[floor h]) of
/// the sorted sample (definition 7 of Hyndman & Fan 1996, Am. Stat. 50, 361). No value for an
/// empty sample, a non-finite value in it or p outside [0, 1].
std::optional<double> percentile(std::span<const double> sample, double p);

/// The 5th, 50th and 95th percentiles of one quantity over the draws inside the model.
struct Percentiles {
    double p05;
    double p50;
    double p95;
};

/// The 5th, 50th and 95th percentiles of a sample by definition 7 as percentile() above,
/// sorting the sample in place; no value for an empty sample or one with a value that is
/// not finite.
std::optional<Percentiles> sorted_percentiles(std::span<double> sample);

/// What N draws gave: one Percentiles per quantity (none when no draw was inside the model),
/// the number of draws made and the number that fell outside the model.
struct DrawSummary {
    std::vector<Percentiles> quantities;
    int draws;
    int draws_out;
};

/// One draw: writes one value per quantity into `values` from the stream's random numbers and
/// returns false when the drawn inputs fall outside the model.
using Draw = std::function<bool(RandomStream& random, std::span<double> values)>;

/// Runs `draw` for draw indices 0 .. draws-1 of `row`, each with its own RandomStream, and
/// summarises `quantities` values per draw. A draw that returns false or gives a value that
/// is not finite counts as outside the model.
DrawSummary run_draws(int draws, std::uint64_t seed, std::uint64_t row, std::size_t quantities,
                      const Draw& draw);

/// The same for one quantity: `draw` gives no value when the drawn inputs fall outside the
/// model.
DrawSummary run_draws(int draws, std::uint64_t seed, std::uint64_t row,
                      const std::function<std::optional<double>(RandomStream& random)>& draw);

}  // namespace interpret
