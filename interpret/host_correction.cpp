#include "interpret/host_correction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eos/common/root.h"

namespace interpret {
namespace {

// The bracket is solved to 1e-7 bar, far below what any fluid model resolves.
constexpr double kTolerance = 1e-7;  // bar
constexpr int kBrentStepLimit = 200;
// The first widening step, as a fraction of the start pressure.
constexpr double kFirstStep = 1e-3;

// How the residual asks the fluid: its pressure at the cavity's volume, its pressure at
// that volume with its parameters taken at the trial pressure, or its volume.
enum class Form { pressure, pressure_at, volume };

// Residual of the corrected isochore at one temperature: zero at the corrected pressure,
// positive below it. With the fluid's pressure: P_fluid(T, V_cavity(P)) - P; with its volume:
// ln[V_fluid(T, P) / V_cavity(P)]. Both fall with P through a stable root, where the host is
// stiffer than the fluid (d/dP = K_fluid/K_host - 1 for the first).
class Residual {
  public:
    Residual(const FluidModel& fluid, Form form, const Homogenization& h,
             const eos::minerals::Mineral& host, double T, double Vhost_h)
        : fluid_(fluid), form_(form), h_(h), host_(host, T), T_(T), Vhost_h_(Vhost_h) {}

    std::optional<double> operator()(double P) {
        ++steps;
        const std::optional<double> Vhost = host_.molar_volume(P);
        if (!Vhost) return std::nullopt;
        const double V = h_.Vh * (*Vhost / Vhost_h_);
        if (form_ != Form::volume) {
            const std::optional<double> Pf =
                form_ == Form::pressure ? fluid_.pressure(T_, V) : fluid_.pressure_at(T_, V, P);
            if (!Pf || !std::isfinite(*Pf)) return std::nullopt;
            return *Pf - P;
        }
        const std::optional<double> Vf = fluid_.volume(T_, P);
        if (!Vf || !(*Vf > 0.0) || !std::isfinite(*Vf)) return std::nullopt;
        return std::log(*Vf / V);
    }

    int steps = 0;

  private:
    const FluidModel& fluid_;
    Form form_;
    const Homogenization& h_;
    eos::minerals::Isotherm host_;
    double T_;
    double Vhost_h_;
};

struct Bracket {
    double a, fa, b, fb;
};

// The root in a bracket with a change of sign through a stable root, by the one bracketed
// root finder, with a residual of exactly zero counting as negative: every new point
// replaces the end of its own sign, so a bracket positive at its lower end and not positive
// at its upper end stays so and closes on a stable root, never on an unstable one. It stops
// on the bracket's width alone. No value when the residual has no value inside the bracket.
std::optional<HostSolution> brent(Residual& f, Bracket br) {
    bool undefined = false;
    const auto residual = [&](double P) {
        const std::optional<double> r = f(P);
        undefined = undefined || !r;
        return r ? *r : std::numeric_limits<double>::quiet_NaN();
    };
    const eos::Solution s = eos::find_root(residual, br.a, br.b, br.fa, br.fb, kTolerance,
                                           kBrentStepLimit, eos::ZeroIs::negative);
    if (undefined) return std::nullopt;
    return HostSolution{s.x, f.steps, s.converged};
}

// A change of sign, from the lower pressure to the higher, through a stable root. A residual
// of exactly zero counts as negative, here and in brent(), so a zero on an unstable root is
// passed over.
bool stable_change(double f_below, double f_above) { return f_below > 0.0 && f_above <= 0.0; }

std::optional<HostSolution> nearer(std::optional<HostSolution> a, std::optional<HostSolution> b,
                                   double P) {
    if (!a) return b;
    if (!b) return a;
    return std::fabs(b->P - P) < std::fabs(a->P - P) ? b : a;
}

// The secant iteration stays within this distance of the search's start: a fraction of the
// start pressure and a floor (bar) for starts near zero.
constexpr double kSecantWindow = 0.02;
constexpr double kSecantWindowFloor = 1.0;  // bar
constexpr int kSecantStepLimit = 8;
// Below its transition a Landau host softens as the order parameter vanishes; 25 K below it
// quartz still has a bulk modulus of about 180 kbar, several times that of the fluids.
constexpr double kLandauMargin = 25.0;  // K

// True when the host is stiff at T over [P_lo, P_hi] (bar): no transition, wholly above it
// (no order left to lose), or everywhere at least kLandauMargin below it.
bool stiff_host(const eos::minerals::Mineral& host, double T, double P_lo, double P_hi) {
    const std::optional<double> Tc_lo = eos::minerals::transition_temperature(host, P_lo);
    const std::optional<double> Tc_hi = eos::minerals::transition_temperature(host, P_hi);
    if (!Tc_lo || !Tc_hi) return true;
    return T >= *Tc_hi || T <= *Tc_lo - kLandauMargin;
}

// The root by secant steps from P, the first with the residual's slope `slope` (1/bar),
// every iterate inside [lo, hi]; it returns the root with the last secant's slope there. It
// stops when the next step would be below the tolerance: the step is then the remaining
// error to within the slope's relative error, far smaller still. No value when an iterate
// leaves the interval, a residual has no value, the slope is not negative (no stable root)
// or the steps do not settle within kSecantStepLimit.
std::optional<HostSolution> secant(Residual& f, double P, double& slope, double lo, double hi) {
    std::optional<double> fP = f(P);
    if (!fP) return std::nullopt;
    bool measured = false;  // slope is a secant of this point's residual
    for (int step = 0; step < kSecantStepLimit; ++step) {
        if (!(slope < 0.0)) return std::nullopt;
        const double next = P - *fP / slope;
        if (!(next >= lo && next <= hi)) return std::nullopt;
        if (std::fabs(next - P) <= 0.5 * kTolerance) {
            if (measured) return HostSolution{next, f.steps, true};
            // Started on the root (as at homogenization): one step of the search's size
            // away tells whether the root is stable.
            const double probe = std::min(P + kFirstStep * std::max(P, 1.0), hi);
            const std::optional<double> f_probe = f(probe);
            if (!f_probe || !(probe > P)) return std::nullopt;
            slope = (*f_probe - *fP) / (probe - P);
            measured = true;
            continue;
        }
        const std::optional<double> f_next = f(next);
        if (!f_next) return std::nullopt;
        if (next != P) {
            slope = (*f_next - *fP) / (next - P);
            measured = true;
        }
        P = next;
        fP = f_next;
    }
    return std::nullopt;
}

// The corrected pressure at T as host_corrected_pressure(T, start) finds it, without its
// search where the host is stiff: the residual then falls monotonically over every interval
// the search looks at before it meets a root at most `window` from the start, so a root that
// the secant iteration finds within `window` is the one the search would. The iteration
// starts from `guess` with `slope`; it updates slope for the next point. No value when the
// host is not stiff there or the iteration fails: then the caller searches.
std::optional<HostSolution> continued_pressure(const FluidModel& fluid, const Homogenization& h,
                                               const eos::minerals::Mineral& host, double Vhost_h,
                                               double T, double start, double guess,
                                               double& slope) {
    const Form form = fluid.pressure ? Form::pressure : Form::pressure_at;
    if (form == Form::pressure_at && !fluid.pressure_at) return std::nullopt;
    const double window = kSecantWindow * std::max(start, 0.0) + kSecantWindowFloor;
    // The search widens in doubling steps from its first one, so it has bracketed a root at
    // a distance d from the start once its steps reach 2 d plus the first step.
    const double reach = 2.0 * window + kFirstStep * std::max(start, 1.0);
    if (!stiff_host(host, T, std::max(start - reach, kMinSearchPressure),
                    std::min(start + reach, kMaxSearchPressure)))
        return std::nullopt;
    Residual f(fluid, form, h, host, T, Vhost_h);
    const double lo = std::max(start - window, kMinSearchPressure);
    const double hi = std::min(start + window, kMaxSearchPressure);
    return secant(f, std::clamp(guess, lo, hi), slope, lo, hi);
}

// The value at T of the polynomial through the points (Lagrange's form); no value with
// fewer than two points or two at one temperature.
template <typename Points>
std::optional<double> extrapolated(const Points& points, double T) {
    if (points.size() < 2) return std::nullopt;
    double sum = 0.0;
    for (std::size_t j = 0; j < points.size(); ++j) {
        double w = 1.0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (k == j) continue;
            if (points[j].T == points[k].T) return std::nullopt;
            w *= (T - points[k].T) / (points[j].T - points[k].T);
        }
        sum += w * points[j].c;
    }
    return sum;
}

}  // namespace

std::optional<HostSolution> host_corrected_pressure(const FluidModel& fluid,
                                                    const Homogenization& h,
                                                    const eos::minerals::Mineral& host, double T,
                                                    double P_start) {
    if (!fluid.pressure && !fluid.volume) return std::nullopt;
    if (!(P_start >= kMinSearchPressure && P_start <= kMaxSearchPressure)) return std::nullopt;
    if (!(h.Vh > 0.0) || !std::isfinite(h.Vh)) return std::nullopt;
    const std::optional<double> Vhost_h = eos::minerals::molar_volume(host, h.TH, h.Ph);
    if (!Vhost_h) return std::nullopt;

    Residual f(fluid, fluid.pressure ? Form::pressure : Form::volume, h, host, T, *Vhost_h);
    const std::optional<double> f0 = f(P_start);
    if (!f0) return std::nullopt;
    // Widen alternately below and above the start; each side stops at its search limit or
    // where a model leaves its range.
    double lo = P_start, f_lo = *f0, hi = P_start, f_hi = *f0;
    bool lo_open = true, hi_open = true;
    double step = kFirstStep * std::max(P_start, 1.0);
    while (lo_open || hi_open) {
        std::optional<Bracket> below, above;
        if (lo_open) {
            const double P = std::max(P_start - step, kMinSearchPressure);
            const std::optional<double> fP = f(P);
            if (!fP) {
                lo_open = false;
            } else {
                if (stable_change(*fP, f_lo)) below = Bracket{P, *fP, lo, f_lo};
                lo = P;
                f_lo = *fP;
                lo_open = P > kMinSearchPressure;
            }
        }
        if (hi_open) {
            const double P = std::min(P_start + step, kMaxSearchPressure);
            const std::optional<double> fP = f(P);
            if (!fP) {
                hi_open = false;
            } else {
                if (stable_change(f_hi, *fP)) above = Bracket{hi, f_hi, P, *fP};
                hi = P;
                f_hi = *fP;
                hi_open = P < kMaxSearchPressure;
            }
        }
        if (below || above) {
            // Both sides may show a change of sign in the same widening: the nearer root.
            std::optional<HostSolution> found;
            for (const std::optional<Bracket>& br : {below, above})
                if (br) found = nearer(found, brent(f, *br), P_start);
            if (found) found->steps = f.steps;
            return found;
        }
        step *= 2.0;
    }
    return std::nullopt;
}

std::vector<std::optional<HostSolution>> host_corrected_isochore(
    const FluidModel& fluid, const Homogenization& h, const eos::minerals::Mineral& host,
    std::span<const double> T, std::span<const std::optional<double>> P_uncorrected) {
    std::vector<std::optional<HostSolution>> corrected(T.size());
    const std::optional<double> Vhost_h = eos::minerals::molar_volume(host, h.TH, h.Ph);
    const bool homogenization_defined = Vhost_h && h.Vh > 0.0 && std::isfinite(h.Vh);
    // The corrections (bar) at the last three solved temperatures (K), the newest last: the
    // next point's first guess extrapolates the correction through them (a parabola, or a
    // line through two). The residual's slope at the last root starts the next secant.
    struct Correction {
        double T, c;
    };
    std::vector<Correction> recent;
    std::optional<double> last_corrected, last_uncorrected;
    double slope = -1.0;  // a host far stiffer than the fluid
    for (std::size_t i = 0; i < T.size() && i < P_uncorrected.size(); ++i) {
        if (!P_uncorrected[i]) continue;
        double start = *P_uncorrected[i];
        if (last_corrected) start = *last_corrected + (*P_uncorrected[i] - *last_uncorrected);
        start = std::clamp(start, kMinSearchPressure, kMaxSearchPressure);
        if (homogenization_defined && std::isfinite(start)) {
            const double guess =
                *P_uncorrected[i] + extrapolated(recent, T[i]).value_or(start - *P_uncorrected[i]);
            corrected[i] = continued_pressure(fluid, h, host, *Vhost_h, T[i], start, guess, slope);
        }
        if (!corrected[i]) {
            corrected[i] = host_corrected_pressure(fluid, h, host, T[i], start);
            slope = -1.0;
        }
        if (corrected[i]) {
            last_corrected = corrected[i]->P;
            last_uncorrected = P_uncorrected[i];
            if (recent.size() == 3) recent.erase(recent.begin());
            recent.push_back({T[i], *last_corrected - *last_uncorrected});
        }
    }
    return corrected;
}

}  // namespace interpret
