/*
 * Turns the Raman splitting of an inclusion into a density, finds the temperature at which CO2 of
 * that density homogenizes, and builds the isochore from there. raman_isochores runs this chain
 * and attaches a sampler from density_draw, with which the uncertainty of the density can be
 * followed further. density_disagreement goes the other way, from a measured TH to a saturation
 * density, and compares the two. The densimeter works in g/cm3 and the Span-Wagner functions in
 * kg/m3, so factors of 1e3 and 1e-3 stand wherever they meet.
 */
#include "modes/co2/raman.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "eos/co2/densimeter.h"
#include "eos/co2/span_wagner.h"
#include "eos/common/constants.h"
#include "eos/helmholtz/inclusion.h"
#include "modes/common/reference_isochores.h"

namespace modes::co2 {
namespace {

using eos::kCelsiusToKelvin;

// A density for a message, g/cm3 to the fourth decimal, as densimeters are read.
std::string gcm3(double rho) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f g/cm3", rho);
    return text;
}

// A splitting or a temperature for a message, without trailing zeros.
std::string plain(double x, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    std::string s = text;
    // Zeros are dropped only while a decimal point is left: 103.500 becomes 103.5 and 20.00
    // becomes 20, but 100 printed with no decimals keeps its zeros.
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
        const bool point = s.back() == '.';
        s.pop_back();
        if (point) break;
    }
    return s;
}

// Why the density of a splitting has no homogenization, in the words of the co2 mode.
std::string no_homogenization(const eos::co2::Densimeter& densimeter, double rho,
                              const eos::helmholtz::InclusionResult& r) {
    const eos::helmholtz::Fluid& f = eos::co2::span_wagner();
    const std::optional<eos::helmholtz::Saturation> triple = eos::helmholtz::saturation(f, f.Tt);
    const std::string what = "the density " + gcm3(rho) + " from " + densimeter.name;
    // Only the two refusals that compare with a triple point density can quote a limit; every
    // other one falls through to the general sentence at the end.
    switch (r.refusal) {
        case eos::helmholtz::Refusal::above_triple_liquid_density:
            return what + " lies above that of liquid CO2 at its triple point, " +
                   gcm3(1e-3 * triple->rho_liquid) + ": it has no homogenization";
        case eos::helmholtz::Refusal::below_triple_vapour_density:
            return what + " lies below that of CO2 vapour at its triple point, " +
                   gcm3(1e-3 * triple->rho_vapour) + ": it has no homogenization";
        default:
            break;
    }
    return what + ": the saturation state of CO2 has no value there";
}

// The densities of a draw: the splitting from its standard deviation and, for a calibration
// with a covariance, its coefficients from theirs (c + L z, L L^T the covariance).
DensityDraw density_draw(const eos::co2::Densimeter& densimeter, double delta, double sd_delta) {
    // L stays empty for a densimeter without a fit, and then only the splitting can vary.
    std::vector<double> L;
    if (densimeter.fit) L = eos::covariance_factor(*densimeter.fit);
    // With an exact splitting and fixed coefficients each draw would give the same density, so an
    // empty draw is returned.
    if (sd_delta == 0.0 && L.empty()) return {};
    // The densimeter is captured by reference and must outlive the returned draw; the splitting,
    // its deviation and L are copied.
    return [&densimeter, delta, sd_delta, L](interpret::RandomStream& random) {
        // The splitting is drawn whatever its deviation, so that a draw's coefficients are the
        // same whether or not it is uncertain.
        const double d = random.normal(delta, sd_delta);
        if (L.empty()) return eos::co2::density(densimeter, d);
        const std::vector<double>& c0 = densimeter.fit->c;
        const std::size_t p = c0.size();
        std::vector<double> z(p);
        for (double& x : z) x = random.normal();
        std::vector<double> c(c0);
        // L is lower triangular and stored by rows, so the inner loop stops at the diagonal. With
        // p = 3, c[1] gains L[3] * z[0] + L[4] * z[1], which gives the coefficients the
        // correlations of the fit.
        for (std::size_t j = 0; j < p; ++j)
            for (std::size_t k = 0; k <= j; ++k) c[j] += L[j * p + k] * z[k];
        return eos::co2::density(densimeter, c, d);
    };
}

}  // namespace

std::optional<double> raman_delta(const driver::Row& row) {
    if (row.empty(kRamanDelta)) return std::nullopt;
    return row.decimal(kRamanDelta);
}

std::string densimeter_needed(const driver::Row& row) {
    return std::string(row.text(kRamanDelta)) +
           ": a Raman splitting needs a densimeter: a published one, " +
           eos::co2::preset_names(" or ") +
           " (each for the instrument it was made on), or a calibration from a CSV of "
           "standards with the columns delta,rho (g/cm3) or delta,T_C,P_bar (a gas cell)";
}

ModelOutput raman_isochores(const driver::Row& row, double delta, const Request& request,
                            std::vector<ModelRefusal>& notes) {
    namespace hz = eos::helmholtz;
    // The pointer is not tested here: the caller must have made sure that the run has a
    // densimeter, as compute does.
    const eos::co2::Densimeter& densimeter = *request.options.densimeter;
    const hz::Fluid& f = eos::co2::span_wagner();
    const eos::Model model = eos::Model::SpanWagner1996;
    ModelOutput out;
    const double rho = eos::co2::density(densimeter, delta);
    // The search works in kg/m3, so a measured 0.8 g/cm3 goes in as 800.
    hz::InclusionResult r = hz::homogenize_at_density(f, 1e3 * rho, {}, f.p_max);
    if (!r.value) {
        out.refusal = ModelRefusal{model, kRamanDelta, no_homogenization(densimeter, rho, r)};
        return out;
    }
    // A reference into r, so the isochore points set below become part of the result that is
    // converted further down.
    hz::Homogenization& h = *r.value;
    const double TH = h.TH - kCelsiusToKelvin;
    // The ladder is made in C so that its steps fall on round Celsius values, then shifted to K
    // for the equation: with TH = 22 and a step of 50 it begins at 50 C, or 323.15 K.
    std::vector<double> temperatures = ladder_above(TH, request.options);
    for (double& T : temperatures) T += kCelsiusToKelvin;
    h.isochore = hz::isochore_points(f, h.rho, temperatures, f.p_max);
    // The first point is the homogenization itself, at the saturation pressure.
    h.isochore.insert(h.isochore.begin(), {h.TH, h.Ph, hz::in_range(f, h.TH, h.Ph)});
    // Converted only after the homogenization point has been inserted, or the isochore would lack
    // its start.
    eos::Isochore iso = hz::isochore(h, model);
    // A row with TH as well can have another isochore of the same model; the source tells the two
    // apart.
    iso.source = eos::DensitySource::Raman;
    // Outside the calibrated range the isochore is still given, but this overrides the validity
    // that each point got from the equation's own range.
    if (!eos::co2::in_range(densimeter, delta)) {
        for (eos::IsochorePoint& p : iso.points) p.valid = false;
        notes.push_back({model, kRamanDelta,
                         std::string(row.text(kRamanDelta)) + ": outside the range of densimeter " +
                             densimeter.name + ", " + plain(densimeter.delta_min, 3) + " to " +
                             plain(densimeter.delta_max, 3) +
                             " cm-1: its density is extrapolated and its lines are not valid",
                         false, true});
    }
    // This TH is the one computed from the density; a TH in the row plays no part in this
    // isochore.
    ChainObservations observed;
    observed.TH = TH;
    out.isochores.push_back(
        {std::move(iso),
         {observed,
          {},
          MeasuredDensity{rho, density_draw(densimeter, delta, request.interpretation.sd_delta),
                          density_pressures(f)}},
         reference_point(f, h.rho)});
    // The factor of 10 turns MPa into bar, so 5.7 MPa is printed as 57. The cells follow the order
    // of kDensimeterColumns.
    if (request.values)
        out.values = {number_text(TH), number_text(10.0 * h.Ph), number_text(delta)};
    return out;
}

std::optional<ModelRefusal> density_disagreement(const driver::Row& row, double delta, float TH,
                                                 std::optional<eos::Phase> phase,
                                                 const eos::co2::Densimeter& densimeter,
                                                 double sd_delta) {
    const eos::helmholtz::Fluid& f = eos::co2::span_wagner();
    const double rho = eos::co2::density(densimeter, delta);
    const std::optional<eos::helmholtz::Saturation> s =
        eos::helmholtz::saturation(f, double(TH) + kCelsiusToKelvin);
    // Without a saturation state at TH there is no density to compare with, which is not counted
    // as a disagreement.
    if (!s) return std::nullopt;
    // An observed phase decides the side. Otherwise the measured density does, and one exactly at
    // the critical density counts as liquid.
    const eos::Phase side = phase                 ? *phase
                            : 1e3 * rho >= f.rhoc ? eos::Phase::liquid
                                                  : eos::Phase::vapour;
    const double rho_TH = 1e-3 * (side == eos::Phase::liquid ? s->rho_liquid : s->rho_vapour);
    // Two standard deviations of the splitting moved along the curve, beside the curve's own.
    const double from_delta = 2.0 * std::abs(eos::co2::slope(densimeter, delta)) * sd_delta;
    // A densimeter that states no uncertainty adds nothing; if sd_delta is zero too, the slightest
    // difference is reported.
    const double curve = eos::co2::uncertainty(densimeter, delta).value_or(0.0);
    const double allowed = std::sqrt(curve * curve + from_delta * from_delta);
    // A difference equal to the allowance counts as agreement, and so does a NaN, since the
    // comparison is then false.
    if (!(std::abs(rho - rho_TH) > allowed)) return std::nullopt;
    return ModelRefusal{eos::Model::SpanWagner1996, kRamanDelta,
                        std::string(row.text(kRamanDelta)) + ": the density " + gcm3(rho) +
                            " from " + densimeter.name + " differs from that of the " +
                            (side == eos::Phase::liquid ? "liquid" : "vapour") + " at TH " +
                            plain(double(TH), 2) + " °C, " + gcm3(rho_TH) +
                            " (Span-Wagner), by more than the densimeter's uncertainty, " +
                            gcm3(allowed),
                        false, true};
}

}  // namespace modes::co2
