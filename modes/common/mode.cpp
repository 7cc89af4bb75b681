#include "modes/common/mode.h"

#include <algorithm>
#include <cmath>

#include "driver/shortest.h"

namespace modes {

std::size_t model_index(const ModeInfo& mode, eos::Model model) {
    std::size_t k = 0;
    while (k < mode.models.size() && mode.models[k].model != model) ++k;
    return k;
}

bool requested(const Request& request, eos::Model model) {
    return request.models.empty() ||
           std::find(request.models.begin(), request.models.end(), model) != request.models.end();
}

bool shows(const Request& request, const Warning& warning) {
    const std::optional<eos::Model> model = warning_info(warning.code).model;
    return !model || request.report || (request.isochores && requested(request, *model));
}

bool has_isochore_of(const Inclusion& inclusion, eos::Model model) {
    return std::any_of(inclusion.results.begin(), inclusion.results.end(),
                       [model](const IsochoreResult& r) { return r.isochore.model == model; });
}

void flag_negative_pressures(eos::Isochore& isochore) {
    for (auto* points : {&isochore.points, &isochore.curve})
        for (eos::IsochorePoint& p : *points)
            if (p.P && *p.P < 0.0) p.valid = false;
}

void flag_invalid(eos::Isochore& isochore) {
    for (auto* points : {&isochore.points, &isochore.curve})
        for (eos::IsochorePoint& p : *points) p.valid = false;
}

std::vector<eos::IsochorePoint> isochore_curve(
    const eos::Isochore& iso, const Request& request,
    const std::function<std::optional<eos::IsochorePoint>(double)>& at) {
    if (request.curve_points == 0 || iso.points.empty()) return {};
    const double first =
        iso.start && iso.start->T < iso.points.front().T ? iso.start->T : iso.points.front().T;
    const double span = iso.points.back().T - first;
    // Never more points than a plot keeps of one line.
    const double step = std::max(request.options.step, span / double(request.curve_points));
    std::vector<eos::IsochorePoint> curve;
    double from = first;
    for (const eos::IsochorePoint& p : iso.points) {
        const double gap = p.T - from;
        // A gap within a part in a million of the step needs no point more.
        const double parts = gap > 0.0 ? std::ceil(gap / step - 1e-6) : 0.0;
        for (double k = 1.0; k < parts; k += 1.0) {
            const std::optional<eos::IsochorePoint> q = at(from + gap * k / parts);
            if (!q) return {};
            curve.push_back(*q);
        }
        curve.push_back(p);
        from = p.T;
    }
    return curve;
}

ModelRefusal model_refusal(const driver::Row& row, ModelRefusal refusal) {
    if (refusal.whole) return refusal;
    // An empty value (an optional column left out) has nothing to show before the reason.
    const std::string_view value = row.text(refusal.column);
    refusal.reason = std::string(value) + (value.empty() ? "no " : ": no ") +
                     std::string(eos::model_name(refusal.model)) + " isochore: " + refusal.reason;
    return refusal;
}

std::optional<eos::IsochorePoint> point_of(const eos::Isochore& isochore, double T) {
    for (const eos::IsochorePoint& p : isochore.points)
        if (p.T == T) return p;
    return std::nullopt;
}

void add_point_values(IsochoreResult& r, const Request& request, const PointAt& at) {
    const eos::Isochore& iso = r.isochore;
    // A point of the model's range with a pressure, flagged as the table flags its points.
    const auto point = [&](double T) -> std::optional<eos::IsochorePoint> {
        std::optional<eos::IsochorePoint> p = at(T);
        if (!p || !p->P || !std::isfinite(*p->P)) return std::nullopt;
        if (*p->P < 0.0) p->valid = false;
        return p;
    };
    if (request.slope && iso.start) {
        // The one-sided difference of second order: the isochore starts at TH and has no
        // points below it.
        const double TH = iso.start->T, h = slope_step(iso.precision);
        // Each point only where those before it are in the model's range.
        const auto valid = [&](double T) {
            std::optional<eos::IsochorePoint> p = point(T);
            return p && p->valid ? p->P : std::nullopt;
        };
        const std::optional<double> p0 = valid(TH);
        const std::optional<double> p1 = p0 ? valid(TH + h) : std::nullopt;
        const std::optional<double> p2 = p1 ? valid(TH + 2.0 * h) : std::nullopt;
        if (p2) r.dPdT = (-3.0 * *p0 + 4.0 * *p1 - *p2) / (2.0 * h);
    }
    if (!request.at_T || (iso.start && *request.at_T < iso.start->T)) return;
    const double T = *request.at_T;
    // The isochore's own point there, as the table shows it.
    for (const eos::IsochorePoint& p : iso.points) {
        if (std::fabs(p.T - T) >= 0.005) continue;
        if (!p.P || !std::isfinite(*p.P)) return;
        r.at_T = p;
        if (*p.P < 0.0) r.at_T->valid = false;
        return;
    }
    r.at_T = point(T);
}

void add_model_output(Inclusion& inc, const driver::Row& row, ModelOutput out,
                      const Request& request) {
    if (out.refusal) inc.refusals.push_back(model_refusal(row, std::move(*out.refusal)));
    for (ModernIsochore& m : out.isochores) {
        IsochoreResult r{std::move(m.isochore), out.values, {}};
        const bool chained = m.chain.pressures || m.chain.measured;
        if (interpreting(request) && chained)
            r.interpretation = interpret_isochore(r.isochore, m.chain, request.interpretation);
        if (m.at && (request.slope || request.at_T)) add_point_values(r, request, m.at);
        if (r.at_T && interpreting(request) && chained) {
            // The interpretation of the isochore's point at that temperature alone.
            const eos::Isochore& iso = r.isochore;
            eos::Isochore at{iso.model, iso.phase, iso.precision, {*r.at_T},
                             iso.rho,   iso.V,     iso.start};
            at.source = iso.source;
            r.at_T_interpretation = interpret_isochore(at, m.chain, request.interpretation);
        }
        inc.results.push_back(std::move(r));
    }
}

std::vector<double> ladder_above(double TH, const ModelOptions& options) {
    std::vector<double> temperatures;
    // Each temperature a multiple k step, not a running sum, so that 1000 stays 1000.
    const double step = options.step;
    // The floor is a first guess that the two loops correct for rounding, leaving the smallest
    // multiple strictly above TH: with a step of 25, TH = 31.06 starts at 50 and TH = 50 at 75.
    // The step must be positive.
    double k = std::floor(TH / step);
    while (k * step <= TH) k += 1.0;
    while ((k - 1.0) * step > TH) k -= 1.0;
    // The last multiple at or below tmax, allowing for the rounding of tmax / step.
    const double last = std::floor(options.tmax / step * (1.0 + 1e-12));
    // Adds nothing when the first multiple already exceeds tmax.
    for (; k <= last; k += 1.0) temperatures.push_back(k * step);
    return temperatures;
}

std::string number_text(std::optional<double> value, eos::Precision precision) {
    if (!value || !std::isfinite(*value)) return {};
    // Narrowing first keeps single-precision values short: 0.1f gives 0.1, not the long digits of
    // its double.
    return precision == eos::Precision::Single ? driver::shortest_text(float(*value))
                                               : driver::shortest_text(*value);
}

std::string number_text(float value) { return number_text(double(value), eos::Precision::Single); }

std::string number_text(double value) { return number_text(value, eos::Precision::Double); }

}  // namespace modes
