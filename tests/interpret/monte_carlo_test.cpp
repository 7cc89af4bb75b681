// Random streams, the normal transform, percentiles and the loop over draws.

#include "interpret/monte_carlo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "driver/parallel.h"

namespace {

using interpret::RandomStream;

TEST(SplitMix64, ReproducesThePublishedSequence) {
    // The first outputs from the state 1234567 (Vigna's reference splitmix64.c).
    interpret::SplitMix64 g{1234567};
    constexpr std::uint64_t kExpected[] = {6457827717110365317ULL, 3203168211198807973ULL,
                                           9817491932198370423ULL, 4593380528125082431ULL,
                                           16408922859458223821ULL};
    // One generator runs through the whole loop, so each comparison after the first also checks
    // that the state advanced correctly in every earlier call.
    for (std::uint64_t expected : kExpected) EXPECT_EQ(g.next(), expected);
}

TEST(RandomStream, DependsOnSeedRowAndDrawOnly) {
    // Each call builds a fresh stream and takes its first eight words, so nothing carries over
    // from one key to the next.
    auto first_bits = [](std::uint64_t seed, std::uint64_t row, std::uint64_t draw) {
        RandomStream r(seed, row, draw);
        std::vector<std::uint64_t> bits;
        for (int i = 0; i < 8; ++i) bits.push_back(r.bits());
        return bits;
    };
    const auto base = first_bits(42, 7, 3);
    EXPECT_EQ(first_bits(42, 7, 3), base);
    struct Case {
        const char* what;
        std::uint64_t seed, row, draw;
    };
    // The swapped case fails for a key that mixes row and draw symmetrically, such as by their
    // sum: 7 + 3 equals 3 + 7. Seed 0 checks that a zero seed still gives a stream of its own.
    constexpr Case kOthers[] = {{"another seed", 43, 7, 3},
                                {"another row", 42, 8, 3},
                                {"another draw", 42, 7, 4},
                                {"row and draw swapped", 42, 3, 7},
                                {"seed 0", 0, 7, 3}};
    for (const Case& c : kOthers) {
        SCOPED_TRACE(c.what);
        const auto other = first_bits(c.seed, c.row, c.draw);
        // Compared position by position: a single equal word fails. Chance alone would do that
        // with a probability of about 40 in 2^64 over the five cases.
        for (std::size_t i = 0; i < base.size(); ++i) EXPECT_NE(other[i], base[i]);
    }
}

TEST(RandomStream, DrawsDoNotDependOnTheOrderOfEvaluation) {
    constexpr int kRows = 5, kDraws = 50;
    // The stream is local to the call, so the value can depend on row and draw alone. The
    // discarded uniform makes the normal start from a stream already in use.
    auto value = [](int row, int draw) {
        RandomStream r(2024, std::uint64_t(row), std::uint64_t(draw));
        r.uniform();
        return r.normal(10.0, 2.0);
    };
    std::vector<double> forward;
    // Stored row by row, so (row, draw) sits at row * 50 + draw: row 4, draw 49 is element 249,
    // the last of 250. The backward loop below relies on this layout and asks for exact equality.
    for (int row = 0; row < kRows; ++row)
        for (int draw = 0; draw < kDraws; ++draw) forward.push_back(value(row, draw));
    // Interleaved and backwards, as threads might take them.
    for (int draw = kDraws - 1; draw >= 0; --draw)
        for (int row = kRows - 1; row >= 0; --row)
            EXPECT_EQ(value(row, draw), forward[std::size_t(row * kDraws + draw)]);
}

TEST(RandomStream, UniformStaysInsideTheOpenIntervalWithMeanOneHalf) {
    constexpr int kN = 200000;
    double sum = 0.0;
    RandomStream r(1, 0, 0);
    for (int i = 0; i < kN; ++i) {
        // Both ends must stay out: at 0 a logarithm has no finite value, and portable_log returns
        // nothing there. ASSERT stops at the first bad value instead of reporting up to 200000 of
        // them.
        const double u = r.uniform();
        ASSERT_GT(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
    }
    // 6 standard errors of the mean of a uniform sample: sd 1/sqrt(12 N).
    EXPECT_NEAR(sum / kN, 0.5, 6.0 / std::sqrt(12.0 * kN));
}

TEST(RandomStream, NormalHasMeanZeroUnitVarianceAndNormalTails) {
    constexpr int kN = 200000;
    double sum = 0.0, sum2 = 0.0;
    int below_1645 = 0, below_0 = 0;
    // The sample is pooled from 20 rows of 10000 normals each, so the moments also cover how the
    // streams of neighbouring rows combine, not just one long stream.
    for (int block = 0; block < 20; ++block) {
        RandomStream r(99, std::uint64_t(block), 0);
        for (int i = 0; i < kN / 20; ++i) {
            const double z = r.normal();
            sum += z;
            sum2 += z * z;
            // 1.64485... is the 95th percentile of the standard normal, hence the expected share
            // of 0.95 below.
            below_1645 += z < 1.6448536269514715 ? 1 : 0;
            below_0 += z < 0.0 ? 1 : 0;
        }
    }
    // Bounds of 6 standard errors: mean 1/sqrt(N), variance sqrt(2/N), a proportion
    // sqrt(p (1 - p) / N).
    const double mean = sum / kN;
    EXPECT_NEAR(mean, 0.0, 6.0 / std::sqrt(double(kN)));
    // Variance as the mean square less the squared mean. With N = 200000 the bound is about 0.019,
    // against 0.013 for the mean.
    EXPECT_NEAR(sum2 / kN - mean * mean, 1.0, 6.0 * std::sqrt(2.0 / kN));
    EXPECT_NEAR(double(below_1645) / kN, 0.95, 6.0 * std::sqrt(0.95 * 0.05 / kN));
    EXPECT_NEAR(double(below_0) / kN, 0.5, 6.0 * std::sqrt(0.25 / kN));
}

TEST(PortableLog, AgreesWithTheLibraryLogarithmWithinTwoUlp) {
    // The fixed values cover the hard spots: an exact zero at 1, tiny results on either side of
    // it, arguments near sqrt(1/2) and sqrt(2), and both ends of the double range, including the
    // smallest subnormal.
    std::vector<double> xs = {1.0,
                              2.0,
                              0.5,
                              0.70710678118654752440,
                              1.41421356,
                              1e-300,
                              1e300,
                              3.0,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              1.0 + 1e-12,
                              1.0 - 1e-12};
    RandomStream r(5, 0, 0);
    for (int i = 0; i < 10000; ++i) xs.push_back(r.uniform());
    // The remainder less 1000 gives exponents from -1000 to 999, and the uniform factor is below
    // 1, so x stays finite.
    for (int i = 0; i < 1000; ++i)
        xs.push_back(std::ldexp(r.uniform(), int(r.bits() % 2000) - 1000));
    for (double x : xs) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        const double expected = std::log(x);
        // The gap from |log x| to the next larger double. The absolute value keeps the step
        // pointing away from zero when the logarithm is negative.
        const double ulp = std::nextafter(std::fabs(expected), 1e308) - std::fabs(expected);
        // At x = 1 the logarithm is exactly 0 and no error is allowed.
        EXPECT_NEAR(interpret::portable_log(x).value(), expected,
                    expected == 0.0 ? 0.0 : 2.0 * ulp);
    }
    // Zero, negative, infinite and NaN arguments must give an empty result, not an infinity or a
    // NaN that would travel on into the draws.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(interpret::portable_log(bad));
}

TEST(Percentile, InterpolatesBetweenOrderStatistics) {
    // 1..10 in a shuffled order; R's default quantile (type 7) gives 1.45, 5.5, 9.55.
    const std::vector<double> sample = {7, 3, 10, 1, 5, 9, 2, 8, 4, 6};
    struct Case {
        double p, expected;
    };
    // The position is (n - 1) p counted from the smallest value: p = 0.05 gives 9 * 0.05 = 0.45,
    // so 1 + 0.45 * (2 - 1) = 1.45. At p = 1/9 it falls on the second value itself.
    constexpr Case kCases[] = {{0.0, 1.0},   {0.05, 1.45}, {0.5, 5.5},
                               {0.95, 9.55}, {1.0, 10.0},  {1.0 / 9.0, 2.0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "p = " << c.p);
        EXPECT_NEAR(interpret::percentile(sample, c.p).value(), c.expected, 1e-12);
    }
    // A single value is its own percentile at any p. An empty sample, a NaN, which has no place in
    // an order, and p outside 0 to 1 give no result.
    EXPECT_EQ(interpret::percentile(std::vector<double>{4.25}, 0.95), 4.25);
    EXPECT_FALSE(interpret::percentile(std::vector<double>{}, 0.5));
    EXPECT_FALSE(interpret::percentile(std::vector<double>{1.0, std::nan("")}, 0.5));
    EXPECT_FALSE(interpret::percentile(sample, 1.5));
    EXPECT_FALSE(interpret::percentile(sample, -0.1));
}

TEST(RunDraws, PercentilesOfANormalInputAndTheDrawsOutside) {
    // x = N(10, 2); draws above the 95th percentile 10 + 2 * 1.645 fall outside the "model".
    constexpr int kN = 4000;
    // An empty return marks the draw as outside the model; it is counted and leaves no value in
    // the sample.
    const auto draw = [](RandomStream& r) -> std::optional<double> {
        const double x = r.normal(10.0, 2.0);
        if (x > 10.0 + 2.0 * 1.6448536269514715) return std::nullopt;
        return x;
    };
    const interpret::DrawSummary s = interpret::run_draws(kN, 7, 0, draw);
    EXPECT_EQ(s.draws, kN);
    // About 200 of the 4000 draws are expected outside, give or take 83.
    EXPECT_NEAR(s.draws_out, 0.05 * kN, 6.0 * std::sqrt(0.05 * 0.95 * kN));
    ASSERT_EQ(s.quantities.size(), 1u);
    EXPECT_EQ(s.quantities[0].draws_out, s.draws_out);
    ASSERT_TRUE(s.quantities[0].percentiles);
    const interpret::Percentiles& q = *s.quantities[0].percentiles;
    // Within the model the sample is N(10, 2) cut at its 95th percentile, so its 5th, 50th and
    // 95th percentiles are those of N(10, 2) at 0.0475, 0.475 and 0.9025. Bounds of 6 standard
    // errors sqrt(p (1 - p) / n) / density.
    const double n = kN - s.draws_out;
    // The factor 2.0 is the standard deviation of x. Dividing the normal density by 0.95 allows
    // for the cut, which packs the same curve into 95 % of the draws. For the median with n = 3800
    // the bound is about 0.23.
    auto bound = [n](double z, double p) {
        return 6.0 * 2.0 * std::sqrt(p * (1.0 - p) / n) /
               (std::exp(-0.5 * z * z) / 2.5066282746 / 0.95);
    };
    EXPECT_NEAR(q.p05, 10.0 + 2.0 * -1.6696, bound(-1.6696, 0.05));
    EXPECT_NEAR(q.p50, 10.0 + 2.0 * -0.0627, bound(-0.0627, 0.5));
    // Passing 0.05 for the 95th percentile is fine, since p (1 - p) is the same for 0.05 and 0.95.
    EXPECT_NEAR(q.p95, 10.0 + 2.0 * 1.2959, bound(1.2959, 0.05));

    // The same seed and row must repeat to the last bit, while changing either one must move the
    // median.
    const interpret::DrawSummary same = interpret::run_draws(kN, 7, 0, draw);
    EXPECT_EQ(same.draws_out, s.draws_out);
    EXPECT_EQ(same.quantities[0].percentiles->p50, q.p50);
    const interpret::DrawSummary other_seed = interpret::run_draws(kN, 8, 0, draw);
    EXPECT_NE(other_seed.quantities[0].percentiles->p50, q.p50);
    const interpret::DrawSummary other_row = interpret::run_draws(kN, 7, 1, draw);
    EXPECT_NE(other_row.quantities[0].percentiles->p50, q.p50);
}

TEST(RunDraws, SeveralQuantitiesAndDrawsWithoutValue) {
    // Draw d of row 3 is the stream (seed, 3, d): the summary equals percentiles of the same
    // values computed here in reverse order.
    constexpr int kN = 101;
    std::vector<double> a, b;
    for (int d = kN - 1; d >= 0; --d) {
        RandomStream r(11, 3, std::uint64_t(d));
        const double x = r.normal();
        a.push_back(x);
        b.push_back(x * x);
    }
    const interpret::DrawSummary s =
        interpret::run_draws(kN, 11, 3, 2, [](RandomStream& r, std::span<double> v) {
            // One normal per draw, as in the loop above; a second call to the stream here would
            // break the exact comparison with b.
            v[0] = r.normal();
            v[1] = v[0] * v[0];
            return true;
        });
    ASSERT_EQ(s.quantities.size(), 2u);
    EXPECT_EQ(s.draws_out, 0);
    EXPECT_EQ(s.quantities[0].percentiles->p05, interpret::percentile(a, 0.05));
    EXPECT_EQ(s.quantities[0].percentiles->p50, interpret::percentile(a, 0.50));
    EXPECT_EQ(s.quantities[1].percentiles->p95, interpret::percentile(b, 0.95));

    // With every draw outside, the quantity is still listed, but without percentiles.
    const interpret::DrawSummary none =
        interpret::run_draws(50, 1, 0, [](RandomStream&) { return std::optional<double>(); });
    EXPECT_EQ(none.draws, 50);
    EXPECT_EQ(none.draws_out, 50);
    ASSERT_EQ(none.quantities.size(), 1u);
    EXPECT_FALSE(none.quantities[0].percentiles);
    EXPECT_EQ(none.quantities[0].draws_out, 50);
    // A value that is not finite is outside for its quantity alone.
    const interpret::DrawSummary not_finite = interpret::run_draws(50, 1, 0, [](RandomStream& r) {
        return std::optional<double>(r.uniform() < 0.5 ? std::nan("") : 1.0);
    });
    // The optional holds a value even when that value is NaN, so the draw itself counts as inside.
    // What remains in the sample is all 1.0, so its median is exactly 1.
    EXPECT_EQ(not_finite.draws_out, 0);
    EXPECT_GT(not_finite.quantities.at(0).draws_out, 0);
    EXPECT_LT(not_finite.quantities.at(0).draws_out, 50);
    EXPECT_EQ(not_finite.quantities.at(0).percentiles->p50, 1.0);
}

TEST(RunDraws, EachQuantityCountsItsOwnDrawsOutsideOnAnyNumberOfThreads) {
    // Quantity 0 is x = N(0, 1) for every draw; quantity 1 only where x > 0 (NaN elsewhere);
    // draws with x < -1 are outside as a whole. So quantity 1 is out wherever x <= 0, and
    // its sample is exactly the positive values of quantity 0's.
    constexpr int kN = 999;
    const auto draw = [](RandomStream& r, std::span<double> v) {
        const double x = r.normal();
        v[0] = x;
        // v[1] is left unwritten for x <= 0, so the count of quantity 1 comes out right only if
        // its slot arrives as NaN for each draw, not with the value of an earlier one.
        if (x > 0.0) v[1] = x;
        // v[0] is already written when this returns false; such a draw must still be dropped from
        // both quantities.
        return x >= -1.0;
    };
    std::vector<double> positive;
    int below = 0;
    for (int d = 0; d < kN; ++d) {
        RandomStream r(5, 2, std::uint64_t(d));
        const double x = r.normal();
        if (x > 0.0) positive.push_back(x);
        below += x < -1.0;
    }
    std::vector<interpret::DrawSummary> runs;
    // runs[0] comes from one job and runs[1] from four; the exact comparisons at the end rely on
    // both being filled.
    for (const int jobs : {1, 4}) {
        driver::Workers workers(jobs);
        workers.run([&] { runs.push_back(interpret::run_draws(kN, 5, 2, 2, draw, 7)); });
    }
    for (const interpret::DrawSummary& s : runs) {
        EXPECT_EQ(s.draws, kN);
        EXPECT_EQ(s.draws_out, below);
        ASSERT_EQ(s.quantities.size(), 2u);
        EXPECT_EQ(s.quantities[0].draws_out, below);
        // Draws below -1 are among those missing from positive, so they are counted here once, not
        // twice.
        EXPECT_EQ(s.quantities[1].draws_out, kN - int(positive.size()));
        EXPECT_EQ(s.quantities[1].percentiles->p50, interpret::percentile(positive, 0.50));
    }
    // Exact equality: sharing the draws among threads must not change even the last bit of a
    // percentile.
    EXPECT_EQ(runs[0].quantities[0].percentiles->p05, runs[1].quantities[0].percentiles->p05);
    EXPECT_EQ(runs[0].quantities[0].percentiles->p95, runs[1].quantities[0].percentiles->p95);
}

}  // namespace
