#pragma once
// Monte Carlo over uncertain inputs: random numbers that depend only on (seed, row, draw),
// percentiles of a sample, and the loop that runs a calculation over N draws in parallel.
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

/// What N draws gave one quantity: its percentiles over the draws inside the model for it
/// (none when no draw is) and the number of draws outside.
struct QuantitySummary {
    std::optional<Percentiles> percentiles;
    int draws_out;
};

/// What N draws gave: one summary per quantity, the number of draws made and the number the
/// draw put outside the model as a whole.
struct DrawSummary {
    std::vector<QuantitySummary> quantities;
    int draws;
    int draws_out;
};

/// One draw: writes the values of its quantities into `values` (NaN before the draw writes
/// them) from the stream's random numbers and returns false when the drawn inputs fall
/// outside the model. Draws run at once on several threads, each with its own values.
using Draw = std::function<bool(RandomStream& random, std::span<double> values)>;

/// Draws per piece of run_draws' parallel loop where the caller names none: enough for draws
/// of a few nanoseconds to outweigh the scheduling.
inline constexpr std::size_t kDrawsPerPiece = 64;

/// Runs `draw` for draw indices 0 .. draws-1 of `row`, each with its own RandomStream, in
/// pieces of `grain` draws on the workers of the driver::Workers it is called in, and
/// summarises the `quantities` values of each draw. A quantity of a draw is outside the
/// model when the draw returns false or its value is not finite. The results are the same
/// on any number of threads.
DrawSummary run_draws(int draws, std::uint64_t seed, std::uint64_t row, std::size_t quantities,
                      const Draw& draw, std::size_t grain = kDrawsPerPiece);

/// The same for one quantity: `draw` gives no value when the drawn inputs fall outside the
/// model.
DrawSummary run_draws(int draws, std::uint64_t seed, std::uint64_t row,
                      const std::function<std::optional<double>(RandomStream& random)>& draw);

}  // namespace interpret
