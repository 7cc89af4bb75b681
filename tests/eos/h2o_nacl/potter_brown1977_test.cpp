// The density table of NaCl solutions of Potter & Brown (1977).

#include "eos/h2o_nacl/potter_brown1977.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(HalLevelDensities, ReproduceTheTableAtItsMolalitiesWithinTheFit) {
    // At 0 C each level's densities are the first table column: 100 bars 1.021 at 0.5 molal
    // and 1.210 at 6; 2000 bars 1.091 and 1.258 (Potter & Brown 1977).
    std::array<float, 14> low = eos::h2o_nacl::level_densities(0.0f, 0.5f);
    std::array<float, 14> high = eos::h2o_nacl::level_densities(0.0f, 6.0f);
    EXPECT_NEAR(low[0], 1.021, 2e-3);
    EXPECT_NEAR(low[13], 1.091, 2e-3);
    EXPECT_NEAR(high[0], 1.210, 2e-3);
    EXPECT_NEAR(high[13], 1.258, 2e-3);
}

TEST(HalLevelDensities, RiseWithPressureAtOrdinaryTemperatures) {
    for (float t : {0.0f, 100.0f, 200.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        std::array<float, 14> DEN = eos::h2o_nacl::level_densities(t, 2.0f);
        for (std::size_t j = 1; j < DEN.size(); ++j) EXPECT_GT(DEN[j], DEN[j - 1]) << j;
    }
}

}  // namespace
