// The modified Redlich-Kwong equation of Bowers & Helgeson (1983).

#include "eos/h2o_nacl/bowers_helgeson1983.h"

#include <gtest/gtest.h>

namespace {

TEST(HalMrkPressure, TendsToTheIdealGasAtLargeVolume) {
    const float T = 1000.0f;
    const float V = 1.0e6f;
    EXPECT_NEAR(eos::h2o_nacl::mrk_pressure(T, 10.0f, V), 83.143 * 1000.0 / 1.0e6, 1e-3 * 0.0831);
}

}  // namespace
