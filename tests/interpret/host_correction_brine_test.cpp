// Host-corrected isochores of water-NaCl liquids (Driesner 2007): the continued isochore,
// which solves eq. 7 for the pressure of water at the scaled temperature, against a search at
// every point on the brine's molar volume itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "eos/common/constants.h"
#include "eos/h2o_nacl/brine_inclusion.h"
#include "eos/h2o_nacl/driesner2007.h"
#include "eos/minerals/hp2011.h"
#include "interpret/host_correction.h"

namespace {

namespace nacl = eos::h2o_nacl;
using eos::kCelsiusToKelvin;

TEST(BrineInHosts, ContinuedIsochoreHasThePressuresOfASearchOnTheVolume) {
    struct Case {
        const char* mineral;
        double Tm_C, TH_C;
    };
    constexpr Case kCases[] = {
        {"quartz", -6.6, 250.0},  {"quartz", -20.0, 180.0}, {"quartz", -2.0, 320.0},
        {"calcite", -6.6, 250.0}, {"pyrope", -12.0, 200.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.mineral << ", Tm " << c.Tm_C << " C, TH " << c.TH_C << " C");
        // The salinity follows from the melting temperature of ice, and TH then fixes the volume
        // and the pressure at homogenization that the rest of the test starts from.
        const nacl::BrineResult r =
            nacl::brine_inclusion({eos::h2o_nacl::LastSolid::ice, c.Tm_C, c.TH_C});
        ASSERT_TRUE(r.inclusion);
        const nacl::BrineInclusion& b = *r.inclusion;
        std::vector<double> ladder;
        // The rows start 25 degrees above homogenization, and the same ladder serves both methods,
        // so results can be compared by index.
        for (double t = b.TH + 25.0; t <= 1000.0; t += 25.0) ladder.push_back(t);
        const std::vector<nacl::IsochorePoint> points = nacl::brine_isochore(b, ladder);
        std::vector<double> T;
        std::vector<std::optional<double>> P_u;
        for (const nacl::IsochorePoint& p : points) {
            // The brine functions work in Celsius, the host correction in kelvin. Every crossing
            // between the two, here and in the lambdas below, needs this shift.
            T.push_back(p.T + kCelsiusToKelvin);
            P_u.push_back(p.P);
        }
        const double x = b.salinity.x;
        interpret::FluidModel by_volume;
        by_volume.volume = [x](double TK, double P) -> std::optional<double> {
            const auto v = nacl::molar_volume(TK - kCelsiusToKelvin, P, x, eos::Phase::liquid);
            if (!v) return std::nullopt;
            return v->V;
        };
        // The copy differs from by_volume only in having pressure_at, so any difference in the
        // results comes from the way the pressure is found.
        interpret::FluidModel continued_model = by_volume;
        continued_model.pressure_at = [x](double TK, double V, double P) {
            return nacl::liquid_pressure(TK - kCelsiusToKelvin, V, x, P);
        };
        const eos::minerals::Mineral m = eos::minerals::mineral(c.mineral).value();
        const interpret::Homogenization h{b.TH + kCelsiusToKelvin, b.Ph, b.V};
        const auto continued = interpret::host_corrected_isochore(continued_model, h, m, T, P_u);
        ASSERT_EQ(continued.size(), T.size());
        std::optional<double> last;
        int solved = 0;
        for (std::size_t i = 0; i < T.size(); ++i) {
            SCOPED_TRACE(testing::Message() << T[i] - kCelsiusToKelvin << " C");
            // The search starts from the last corrected pressure plus the step of the uncorrected
            // isochore between the two rows, which stays near the solution. The first row has no
            // predecessor and uses the uncorrected pressure; last is set only after a solved row,
            // so i - 1 is valid.
            const double start = last ? *last + (*P_u[i] - *P_u[i - 1]) : *P_u[i];
            const auto searched = interpret::host_corrected_pressure(by_volume, h, m, T[i], start);
            // Both methods must run out at the same row. The comparison ends there, since the next
            // row would lack its starting pressure.
            ASSERT_EQ(bool(continued[i]), bool(searched));
            if (!searched) break;
            last = searched->P;
            ++solved;
            EXPECT_TRUE(continued[i]->converged);
            // The relative tolerance governs above 200 bar, the fixed 2e-7 bar below.
            EXPECT_NEAR(continued[i]->P, searched->P, std::max(1e-9 * searched->P, 2e-7));
        }
        // Without a minimum, two methods that both fail at once would pass. Eight rows reach 200
        // degrees above homogenization.
        EXPECT_GE(solved, 8);
    }
}

}  // namespace
