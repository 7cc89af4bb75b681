#include "modes/common/interpretation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eos/common/constants.h"
#include "interpret/monte_carlo.h"

namespace modes {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Draws per piece of the parallel loop: a draw of a modern chain takes tens of microseconds
// to a millisecond, so a few draws outweigh the scheduling and a thousand still spread over
// every core.
constexpr std::size_t kDrawGrain = 8;

// The pressures at T (C) of the chain's inclusion with the observations `obs`, corrected for
// the host where one is given; false outside the model.
bool chain_pressures(const ModernChain& chain, const ChainObservations& obs,
                     std::span<const double> T, const eos::minerals::Mineral* host,
                     std::span<std::optional<double>> P, std::optional<double>& W) {
    const std::optional<HostedFluid> hosted = chain.pressures(obs, T, P, W);
    if (!hosted) return false;
    if (host == nullptr || hosted->first >= T.size()) return true;
    std::vector<double> TK;
    TK.reserve(T.size() - hosted->first);
    for (std::size_t i = hosted->first; i < T.size(); ++i)
        TK.push_back(T[i] + eos::kCelsiusToKelvin);
    const std::span<std::optional<double>> above = P.subspan(hosted->first);
    const std::vector<std::optional<interpret::HostSolution>> corrected =
        interpret::host_corrected_isochore(hosted->fluid, hosted->homogenization, *host, TK, above);
    for (std::size_t k = 0; k < corrected.size(); ++k)
        above[k] = corrected[k] ? std::optional<double>(corrected[k]->P) : std::nullopt;
    return true;
}

}  // namespace

IsochoreInterpretation interpret_isochore(const eos::Isochore& isochore, const ModernChain& chain,
                                          const Interpretation& how) {
    IsochoreInterpretation out;
    const std::size_t n = isochore.points.size();
    std::vector<double> T(n);
    for (std::size_t i = 0; i < n; ++i) T[i] = isochore.points[i].T;
    const eos::minerals::Mineral* host = how.host ? &*how.host : nullptr;

    // The observation itself: the corrected pressures and the salinity.
    std::vector<std::optional<double>> P(n);
    std::optional<double> W;
    const bool inside = chain_pressures(chain, chain.observed, T, host, P, W);
    if (host) out.P_host = inside ? P : std::vector<std::optional<double>>(n);
    if (how.draws <= 0) return out;

    if (how.sd_TH == 0.0 && how.sd_Tm == 0.0 && how.sd_TV == 0.0 && how.sd_F == 0.0 &&
        how.sd_THtot == 0.0) {
        // Every draw is the observation.
        out.band.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::optional<double> p = host ? P[i] : isochore.points[i].P;
            const bool has = inside && p && std::isfinite(*p);
            out.band[i] = has ? PointBand{p, p, p, 0} : PointBand{{}, {}, {}, how.draws};
        }
        if (inside && W) out.W_p05 = out.W_p95 = W;
        return out;
    }

    // The quantities of a draw: the pressure at each point, then the salinity.
    const interpret::DrawSummary drawn = interpret::run_draws(
        how.draws, how.seed, how.row, n + 1,
        [&](interpret::RandomStream& random, std::span<double> values) {
            // Each is drawn whatever its deviation, in this order, so that a draw's TH is the
            // same whether or not the others are uncertain.
            const ChainObservations& o = chain.observed;
            ChainObservations observed;
            observed.TH = random.normal(o.TH, how.sd_TH);
            observed.Tm = random.normal(o.Tm, how.sd_Tm);
            observed.TV = random.normal(o.TV, how.sd_TV);
            observed.F = random.normal(o.F, how.sd_F);
            observed.THtot = random.normal(o.THtot, how.sd_THtot);
            std::vector<std::optional<double>> p(n);
            std::optional<double> w;
            if (!chain_pressures(chain, observed, T, host, p, w)) return false;
            for (std::size_t i = 0; i < n; ++i) values[i] = p[i] ? *p[i] : kNoValue;
            values[n] = w ? *w : kNoValue;
            return true;
        },
        kDrawGrain);

    out.band.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const interpret::QuantitySummary& q = drawn.quantities[i];
        PointBand& b = out.band[i];
        b.draws_out = q.draws_out;
        if (q.percentiles) {
            b.p05 = q.percentiles->p05;
            b.p50 = q.percentiles->p50;
            b.p95 = q.percentiles->p95;
        }
    }
    if (W && drawn.quantities[n].percentiles) {
        out.W_p05 = drawn.quantities[n].percentiles->p05;
        out.W_p95 = drawn.quantities[n].percentiles->p95;
    }
    return out;
}

}  // namespace modes
