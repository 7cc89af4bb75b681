#include "eos/co2/densimeter.h"

#include <cmath>
#include <iterator>

#include "eos/co2/span_wagner.h"
#include "eos/common/constants.h"
#include "eos/common/pow_n.h"
#include "eos/h2o_nacl/root.h"
#include "eos/helmholtz/helmholtz.h"

namespace eos::co2 {

namespace {

// Wang et al. (2011), Geochim. Cosmochim. Acta 75, doi 10.1016/j.gca.2011.04.028, the cubic
// of the abstract: rho = 47513.64243 - 1374.824414 D + 13.25586152 D^2 - 0.04258891551 D^3,
// pure CO2 at room temperature in a high-pressure optical cell and fused-silica capsules,
// 0.0472 to 1.0060 g/cm3.
// clang-format off
inline constexpr DensimeterTerm kWang2011[] = {
    {0, 47513.64243},
    {1, -1374.824414},
    {2, 13.25586152},
    {3, -0.04258891551},
};
// clang-format on
static_assert(std::size(kWang2011) == 4, "term count as published");

// Song et al. (2009), Acta Geologica Sinica (English edition), the equation of the abstract:
// rho = 0.74203 (-0.019 D^3 + 5.90332 D^2 - 610.79472 D + 21050.30165) - 3.54278, synthetic
// CO2 inclusions in fused-silica capillaries. The cubic coefficient is printed with two
// figures and the terms cancel from about 10^4 to 1, so it is evaluated exactly as printed.
// Its calibrated range was not at hand: it is taken over the densities of Wang et al.
// (2011).
// clang-format off
inline constexpr DensimeterTerm kSong2009[] = {
    {3, -0.019},
    {2, 5.90332},
    {1, -610.79472},
    {0, 21050.30165},
};
// clang-format on
static_assert(std::size(kSong2009) == 4, "term count as published");

// The intervals of Delta hold the calibrated densities, and both cubics rise over them (they
// turn over above about 105.5 and 106.8 cm-1).
inline constexpr PublishedDensimeter kPublished[] = {
    {"Wang-2011", "Wang et al. (2011), Geochim. Cosmochim. Acta 75",
     "pure CO2 at room temperature, optical cell and fused-silica capsules", 1.0, kWang2011, 0.0,
     0.0472, 1.0060, 102.0, 105.5},
    {"Song-2009", "Song et al. (2009), Acta Geologica Sinica (English edition)",
     "synthetic CO2 inclusions in fused-silica capillaries; range taken from Wang-2011", 0.74203,
     kSong2009, -3.54278, 0.0472, 1.0060, 102.0, 105.5},
};

double published_density(const PublishedDensimeter& p, double delta) {
    double sum = 0.0;
    for (const DensimeterTerm& t : p.terms) sum += t.coefficient * pow_n(delta, t.power);
    return p.scale * sum + p.offset;
}

double published_slope(const PublishedDensimeter& p, double delta) {
    double sum = 0.0;
    for (const DensimeterTerm& t : p.terms)
        if (t.power > 0) sum += double(t.power) * t.coefficient * pow_n(delta, t.power - 1);
    return p.scale * sum;
}

// The Delta at which the published curve gives rho, inside its rising interval.
double published_delta(const PublishedDensimeter& p, double rho) {
    const auto f = [&p, rho](double d) { return published_density(p, d) - rho; };
    return h2o_nacl::find_root(f, p.delta_low, p.delta_high, f(p.delta_low), f(p.delta_high), 1e-12)
        .x;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}

}  // namespace

std::span<const PublishedDensimeter> published_densimeters() { return kPublished; }

std::optional<Densimeter> preset_densimeter(std::string_view name) {
    for (const PublishedDensimeter& p : kPublished) {
        if (!same_name(name, p.name)) continue;
        return Densimeter{std::string(p.name), published_delta(p, p.rho_min),
                          published_delta(p, p.rho_max), &p, std::nullopt};
    }
    return std::nullopt;
}

std::string preset_names(std::string_view separator) {
    std::string out;
    for (const PublishedDensimeter& p : kPublished) {
        if (!out.empty()) out += separator;
        out += p.name;
    }
    return out;
}

double density(const Densimeter& d, double delta) {
    if (d.published != nullptr) return published_density(*d.published, delta);
    return evaluate(*d.fit, delta);
}

double density(const Densimeter& d, std::span<const double> c, double delta) {
    if (d.published != nullptr) return published_density(*d.published, delta);
    return evaluate(*d.fit, c, delta);
}

double slope(const Densimeter& d, double delta) {
    if (d.published != nullptr) return published_slope(*d.published, delta);
    return eos::slope(*d.fit, delta);
}

bool in_range(const Densimeter& d, double delta) {
    return delta >= d.delta_min && delta <= d.delta_max;
}

std::optional<double> uncertainty(const Densimeter& d, double delta) {
    if (d.published != nullptr) return kInstrumentUncertainty;
    const std::optional<double> curve = curve_variance(*d.fit, delta);
    if (!curve || !d.fit->residual_sd) return std::nullopt;
    return 2.0 * std::sqrt(*d.fit->residual_sd * *d.fit->residual_sd + *curve);
}

std::optional<double> gas_cell_density(double T, double P) {
    const helmholtz::Fluid& f = span_wagner();
    const double TK = T + kCelsiusToKelvin;
    const double p = 0.1 * P;
    if (!helmholtz::in_range(f, TK, p)) return std::nullopt;
    const Phase phase = TK < f.Tc ? helmholtz::stable_phase(f, TK, P, 0.1) : Phase::liquid;
    const std::optional<double> rho = helmholtz::density(f, TK, p, phase);
    if (!rho) return std::nullopt;
    return 1e-3 * *rho;
}

Calibration calibrate(std::span<const Standard> standards, int degree, std::string name) {
    std::vector<double> x, y;
    x.reserve(standards.size());
    y.reserve(standards.size());
    for (const Standard& s : standards) {
        x.push_back(s.delta);
        y.push_back(s.rho);
    }
    FitResult r = fit_polynomial(x, y, degree);
    Calibration out;
    out.problem = r.problem;
    out.distinct = r.distinct;
    if (!r.fit) return out;
    const double lo = r.fit->x_min;
    const double hi = r.fit->x_max;
    out.densimeter = Densimeter{std::move(name), lo, hi, nullptr, std::move(r.fit)};
    return out;
}

}  // namespace eos::co2
