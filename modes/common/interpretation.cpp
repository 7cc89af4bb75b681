#include "modes/common/interpretation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driver/parallel.h"
#include "interpret/monte_carlo.h"

namespace modes {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Draws per piece of the parallel loop: a draw of a modern chain takes tens of microseconds
// to a millisecond, so a few draws outweigh the scheduling and a thousand still spread over
// every core.
constexpr std::size_t kDrawGrain = 8;

}  // namespace

IsochoreInterpretation interpret_isochore(const eos::Isochore& isochore, const ModernChain& chain,
                                          const Interpretation& how) {
    IsochoreInterpretation out;
    const std::size_t n = isochore.points.size();
    std::vector<double> T(n);
    for (std::size_t i = 0; i < n; ++i) T[i] = isochore.points[i].T;
    const eos::minerals::Mineral* host = how.host ? &*how.host : nullptr;

    // The pressures of the observation itself (no random numbers) or of one draw, and the
    // value it gives beside them: the salinity of a chain of TH and Tm, the density of a
    // measured one.
    const MeasuredDensity* const measured = chain.measured ? &*chain.measured : nullptr;
    const auto evaluate = [&](interpret::RandomStream* random, std::span<std::optional<double>> P,
                              std::optional<double>& value) {
        if (measured != nullptr) {
            const double rho = random != nullptr ? measured->draw(*random) : measured->rho;
            value = rho;
            return measured->pressures(rho, T, host, P);
        }
        if (random == nullptr) return chain.pressures(chain.observed, T, host, P, value);
        // Each is drawn whatever its deviation, in this order, so that a draw's TH is the
        // same whether or not the others are uncertain.
        const ChainObservations& o = chain.observed;
        ChainObservations drawn;
        drawn.TH = random->normal(o.TH, how.sd_TH);
        drawn.Tm = random->normal(o.Tm, how.sd_Tm);
        drawn.TV = random->normal(o.TV, how.sd_TV);
        drawn.F = random->normal(o.F, how.sd_F);
        drawn.THtot = random->normal(o.THtot, how.sd_THtot);
        return chain.pressures(drawn, T, host, P, value);
    };
    std::optional<double>& value_p05 = measured != nullptr ? out.rho_p05 : out.W_p05;
    std::optional<double>& value_p95 = measured != nullptr ? out.rho_p95 : out.W_p95;

    std::vector<std::optional<double>> P(n);
    std::optional<double> value;
    const bool inside = evaluate(nullptr, P, value);
    if (host) out.P_host = inside ? P : std::vector<std::optional<double>>(n);
    if (how.draws <= 0) return out;

    const auto draws = std::size_t(how.draws);
    const bool exact = measured != nullptr
                           ? !measured->draw
                           : how.sd_TH == 0.0 && how.sd_Tm == 0.0 && how.sd_TV == 0.0 &&
                                 how.sd_F == 0.0 && how.sd_THtot == 0.0;
    if (exact) {
        // Every draw is the observation.
        out.band.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::optional<double> p = host ? P[i] : isochore.points[i].P;
            const bool has = inside && p && std::isfinite(*p);
            out.band[i] = has ? PointBand{p, p, p, 0} : PointBand{{}, {}, {}, how.draws};
        }
        if (inside && value) value_p05 = value_p95 = value;
        return out;
    }

    // One row of n pressures per draw, each written only by its own draw.
    std::vector<double> pressures(draws * n, kNoValue);
    std::vector<double> values(draws, kNoValue);
    // Each draw has its own random stream, keyed by the seed, the row and the draw, and
    // writes only its own slots, so the results do not depend on which thread runs it.
    driver::parallel_for(draws, kDrawGrain, [&](std::size_t begin, std::size_t end) {
        std::vector<std::optional<double>> p(n);
        for (std::size_t d = begin; d < end; ++d) {
            interpret::RandomStream random(how.seed, how.row, std::uint64_t(d));
            std::fill(p.begin(), p.end(), std::nullopt);
            std::optional<double> v;
            if (!evaluate(&random, p, v)) continue;
            for (std::size_t i = 0; i < n; ++i)
                if (p[i] && std::isfinite(*p[i])) pressures[d * n + i] = *p[i];
            if (v && std::isfinite(*v)) values[d] = *v;
        }
    });

    out.band.resize(n);
    std::vector<double> sample;
    sample.reserve(draws);
    for (std::size_t i = 0; i < n; ++i) {
        sample.clear();
        for (std::size_t d = 0; d < draws; ++d)
            if (std::isfinite(pressures[d * n + i])) sample.push_back(pressures[d * n + i]);
        PointBand& b = out.band[i];
        b.draws_out = int(draws - sample.size());
        if (const std::optional<interpret::Percentiles> q = interpret::sorted_percentiles(sample)) {
            b.p05 = q->p05;
            b.p50 = q->p50;
            b.p95 = q->p95;
        }
    }
    if (value) {
        sample.clear();
        for (double v : values)
            if (std::isfinite(v)) sample.push_back(v);
        if (const std::optional<interpret::Percentiles> q = interpret::sorted_percentiles(sample)) {
            value_p05 = q->p05;
            value_p95 = q->p95;
        }
    }
    return out;
}

}  // namespace modes
