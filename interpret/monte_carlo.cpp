#include "interpret/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driver/parallel.h"

namespace interpret {
namespace {

constexpr std::uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ULL;

// ln 2 split so that e * kLn2High is exact for |e| < 2^11 (Cody & Waite's device).
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;

}  // namespace

std::uint64_t mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t SplitMix64::next() {
    state += kGoldenGamma;
    return mix64(state);
}

std::optional<double> portable_log(double x) {
    if (!(x > 0.0) || !std::isfinite(x)) return std::nullopt;
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)); log m = 2 atanh(s), s = (m - 1)/(m + 1), so
    // |s| <= 0.1716 and the odd series to s^23 leaves less than 1e-17 relative.
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    // R = 2 z/3 + 2 z^2/5 + ... + 2 z^11/23, Horner from the smallest term.
    double R = 2.0 / 23.0;
    for (int k = 21; k >= 3; k -= 2) R = 2.0 / double(k) + z * R;
    R *= z;
    // log m = 2 s + s R = f - f^2/2 + s (f^2/2 + R): the large part f stays exact (the
    // arrangement of fdlibm's log).
    const double hfsq = 0.5 * f * f;
    const double log_m = f - (hfsq - s * (hfsq + R));
    const double de = double(e);
    return de * kLn2High + (de * kLn2Low + log_m);
}

RandomStream::RandomStream(std::uint64_t seed, std::uint64_t row, std::uint64_t draw)
    : generator_{mix64(mix64(mix64(seed) + row) + draw)} {}

double RandomStream::uniform() {
    const std::uint64_t k = bits() >> 12;
    // k + 1/2 < 2^52 needs at most 53 significant bits, so it is exact, and so is the scaling.
    return (double(k) + 0.5) * 0x1p-52;
}

double RandomStream::normal() {
    if (spare_) {
        const double z = *spare_;
        spare_.reset();
        return z;
    }
    while (true) {
        const double u = 2.0 * uniform() - 1.0;
        const double v = 2.0 * uniform() - 1.0;
        const double s = u * u + v * v;
        if (s >= 1.0) continue;  // u, v are odd multiples of 2^-52, so s > 0
        const double factor = std::sqrt(-2.0 * *portable_log(s) / s);
        spare_ = v * factor;
        return u * factor;
    }
}

namespace {

// Definition 7 on a sorted, non-empty sample.
double percentile_of_sorted(std::span<const double> sorted, double p) {
    const double h = double(sorted.size() - 1) * p;
    const double lower = std::floor(h);
    const auto j = std::size_t(lower);
    if (j + 1 >= sorted.size()) return sorted.back();
    return sorted[j] + (h - lower) * (sorted[j + 1] - sorted[j]);
}

}  // namespace

std::optional<double> percentile(std::span<const double> sample, double p) {
    if (sample.empty() || !(p >= 0.0 && p <= 1.0)) return std::nullopt;
    for (double x : sample)
        if (!std::isfinite(x)) return std::nullopt;
    std::vector<double> sorted(sample.begin(), sample.end());
    std::sort(sorted.begin(), sorted.end());
    return percentile_of_sorted(sorted, p);
}

std::optional<Percentiles> sorted_percentiles(std::span<double> sample) {
    if (sample.empty()) return std::nullopt;
    for (double x : sample)
        if (!std::isfinite(x)) return std::nullopt;
    std::sort(sample.begin(), sample.end());
    return Percentiles{percentile_of_sorted(sample, 0.05), percentile_of_sorted(sample, 0.50),
                       percentile_of_sorted(sample, 0.95)};
}

DrawSummary run_draws(int draws, std::uint64_t seed, std::uint64_t row, std::size_t quantities,
                      const Draw& draw, std::size_t grain) {
    const auto n = std::size_t(std::max(draws, 0));
    // One row of values per draw, each written only by its own draw.
    std::vector<double> values(n * quantities, std::numeric_limits<double>::quiet_NaN());
    std::vector<unsigned char> outside(n, 0);
    // Each draw has its own random stream, keyed by the seed, the row and the draw, and
    // writes only its own slots, so the results do not depend on which thread runs it.
    driver::parallel_for(n, grain, [&](std::size_t begin, std::size_t end) {
        for (std::size_t d = begin; d < end; ++d) {
            RandomStream random(seed, row, std::uint64_t(d));
            const std::span<double> mine(values.data() + d * quantities, quantities);
            if (draw(random, mine)) continue;
            outside[d] = 1;
            std::fill(mine.begin(), mine.end(), std::numeric_limits<double>::quiet_NaN());
        }
    });
    DrawSummary summary{{}, int(n), 0};
    for (const unsigned char out : outside) summary.draws_out += out;
    // One quantity's sample is gathered in place in front of its own values; several are
    // gathered into one buffer in turn.
    std::vector<double> buffer(quantities > 1 ? n : 0);
    double* const sample = quantities > 1 ? buffer.data() : values.data();
    for (std::size_t q = 0; q < quantities; ++q) {
        // The finite values of the quantity, sorted: the sample of the draws inside for it.
        std::size_t inside = 0;
        for (std::size_t d = 0; d < n; ++d) {
            const double v = values[d * quantities + q];
            sample[inside] = v;
            inside += std::isfinite(v) ? 1 : 0;
        }
        QuantitySummary& out =
            summary.quantities.emplace_back(QuantitySummary{{}, int(n - inside)});
        if (inside == 0) continue;
        const std::span<double> kept(sample, inside);
        std::sort(kept.begin(), kept.end());
        out.percentiles =
            Percentiles{percentile_of_sorted(kept, 0.05), percentile_of_sorted(kept, 0.50),
                        percentile_of_sorted(kept, 0.95)};
    }
    return summary;
}

DrawSummary run_draws(int draws, std::uint64_t seed, std::uint64_t row,
                      const std::function<std::optional<double>(RandomStream& random)>& draw) {
    return run_draws(draws, seed, row, 1, [&draw](RandomStream& random, std::span<double> values) {
        const std::optional<double> v = draw(random);
        if (v) values[0] = *v;
        return v.has_value();
    });
}

}  // namespace interpret
