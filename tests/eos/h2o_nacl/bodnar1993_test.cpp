// Salinity from the final melting of ice, Bodnar (1993).

#include "eos/h2o_nacl/bodnar1993.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eos::h2o_nacl::ice_melting_salinity;

struct IceCase {
    double Tm;        // C
    double W;         // mass %, Bodnar (1993)
    double tol;       // half a unit in the last digit of W
    double handbook;  // mass % of a handbook freezing-point table at that Tm, or NaN
};
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr IceCase kIceCases[] = {
    {-0.1, 0.178, 0.0005, kNone},   {-1.0, 1.736, 0.0005, kNone},   {-2.0, 3.388, 0.0005, kNone},
    {-5.0, 7.865, 0.0005, kNone},   {-10.0, 13.937, 0.0005, kNone}, {-12.5, 16.43, 0.005, kNone},
    {-15.0, 18.635, 0.0005, kNone}, {-20.0, 22.376, 0.0005, kNone}, {-21.2, 23.178, 0.0005, kNone},
    {-0.59, 1.03, 0.005, 1.0},      {-3.05, 5.03, 0.005, 5.0},      {-6.56, 9.93, 0.005, 10.0},
    {-11.89, 15.85, 0.005, 16.0},   {-16.46, 19.81, 0.005, 20.0},   {-19.18, 21.81, 0.005, 22.0},
    {-21.1, 23.11, 0.005, 23.3},
};

TEST(IceMeltingSalinity, MatchesBodnarsTableAndTheHandbook) {
    for (const IceCase& c : kIceCases) {
        SCOPED_TRACE(testing::Message() << "Tm = " << c.Tm);
        std::optional<double> W = ice_melting_salinity(c.Tm);
        ASSERT_TRUE(W.has_value());
        EXPECT_NEAR(*W, c.W, c.tol);
        // The equation follows measured freezing points to 0.2 mass %.
        if (!std::isnan(c.handbook)) {
            EXPECT_NEAR(*W, c.handbook, 0.2);
        }
    }
}

TEST(IceMeltingSalinity, CoversZeroToTheEutectic) {
    EXPECT_EQ(ice_melting_salinity(0.0), 0.0);
    EXPECT_FALSE(std::signbit(*ice_melting_salinity(0.0)));
    EXPECT_TRUE(ice_melting_salinity(eos::h2o_nacl::kEutecticTemperature).has_value());
    for (double Tm : {-21.21, 0.01, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(testing::Message() << "Tm = " << Tm);
        EXPECT_FALSE(ice_melting_salinity(Tm).has_value());
    }
}

}  // namespace
