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

// The pressures P at T (C) of an isochore from its first point at or above homogenization
// on, corrected for the host as the fluid the chain gives follows it.
void correct_for_host(const HostedFluid& hosted, const eos::minerals::Mineral& host,
                      std::span<const double> T, std::span<std::optional<double>> P) {
    if (hosted.first >= T.size()) return;
    std::vector<double> TK;
    TK.reserve(T.size() - hosted.first);
    for (std::size_t i = hosted.first; i < T.size(); ++i)
        TK.push_back(T[i] + eos::kCelsiusToKelvin);
    const std::span<std::optional<double>> above = P.subspan(hosted.first);
    const std::vector<std::optional<interpret::HostSolution>> corrected =
        interpret::host_corrected_isochore(hosted.fluid, hosted.homogenization, host, TK, above);
    for (std::size_t k = 0; k < corrected.size(); ++k)
        above[k] = corrected[k] ? std::optional<double>(corrected[k]->P) : std::nullopt;
}

}  // namespace

IsochoreInterpretation interpret_isochore(const eos::Isochore& isochore, const ModernChain& chain,
                                          const Interpretation& how) {
    IsochoreInterpretation out;
    const std::size_t n = isochore.points.size();
    std::vector<double> T(n);
    for (std::size_t i = 0; i < n; ++i) T[i] = isochore.points[i].T;
    const eos::minerals::Mineral* host = how.host ? &*how.host : nullptr;

    // The pressures of the observation itself (no random numbers) or of one draw, corrected
    // for the host where one is given, and the value the chain gives beside them: the
    // salinity of a chain of TH and Tm, the density of a measured one. False outside the
    // model.
    const MeasuredDensity* const measured = chain.measured ? &*chain.measured : nullptr;
    const auto evaluate = [&](interpret::RandomStream* random, std::span<std::optional<double>> P,
                              std::optional<double>& value) {
        std::optional<HostedFluid> hosted;
        if (measured != nullptr) {
            const double rho = random != nullptr ? measured->draw(*random) : measured->rho;
            value = rho;
            hosted = measured->pressures(rho, T, P);
        } else if (random == nullptr) {
            hosted = chain.pressures(chain.observed, T, P, value);
        } else {
            // Each is drawn whatever its deviation, in this order, so that a draw's TH is the
            // same whether or not the others are uncertain.
            const ChainObservations& o = chain.observed;
            ChainObservations drawn;
            drawn.TH = random->normal(o.TH, how.sd_TH);
            drawn.Tm = random->normal(o.Tm, how.sd_Tm);
            drawn.TV = random->normal(o.TV, how.sd_TV);
            drawn.F = random->normal(o.F, how.sd_F);
            drawn.THtot = random->normal(o.THtot, how.sd_THtot);
            hosted = chain.pressures(drawn, T, P, value);
        }
        if (!hosted) return false;
        if (host != nullptr) correct_for_host(*hosted, *host, T, P);
        return true;
    };
    std::optional<double>& value_p05 = measured != nullptr ? out.rho_p05 : out.W_p05;
    std::optional<double>& value_p95 = measured != nullptr ? out.rho_p95 : out.W_p95;

    std::vector<std::optional<double>> P(n);
    std::optional<double> value;
    const bool inside = evaluate(nullptr, P, value);
    if (host) out.P_host = inside ? P : std::vector<std::optional<double>>(n);
    if (how.draws <= 0) return out;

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

    // The quantities of a draw: the pressure at each point, then the value beside them.
    const interpret::DrawSummary drawn = interpret::run_draws(
        how.draws, how.seed, how.row, n + 1,
        [&](interpret::RandomStream& random, std::span<double> values) {
            std::vector<std::optional<double>> p(n);
            std::optional<double> v;
            if (!evaluate(&random, p, v)) return false;
            for (std::size_t i = 0; i < n; ++i) values[i] = p[i] ? *p[i] : kNoValue;
            values[n] = v ? *v : kNoValue;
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
    if (value && drawn.quantities[n].percentiles) {
        value_p05 = drawn.quantities[n].percentiles->p05;
        value_p95 = drawn.quantities[n].percentiles->p95;
    }
    return out;
}

}  // namespace modes
