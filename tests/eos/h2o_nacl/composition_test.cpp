// Mass percent, mole fraction and molality of water-NaCl fluids.

#include "eos/h2o_nacl/composition.h"

#include <gtest/gtest.h>

#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"

namespace {

using eos::h2o_nacl::mass_percent;
using eos::h2o_nacl::molality;
using eos::h2o_nacl::mole_fraction;

// Mole fractions printed beside mass percents in Driesner (2007)-based density tables.
struct FractionCase {
    double W;
    double x;
};
constexpr FractionCase kFractionCases[] = {
    {5.0, 0.01596},  {10.0, 0.03312}, {20.0, 0.07155},
    {26.0, 0.09772}, {30.0, 0.11669}, {40.0, 0.17047},
};

TEST(Composition, MoleFractionsMatchTabulatedValues) {
    for (const FractionCase& c : kFractionCases) {
        SCOPED_TRACE(testing::Message() << "W = " << c.W);
        // Half a unit in the fifth decimal of the tabulated fraction; the next line converts back
        // and must recover W almost to rounding.
        EXPECT_NEAR(mole_fraction(c.W), c.x, 0.000005);
        EXPECT_NEAR(mass_percent(mole_fraction(c.W)), c.W, 1e-12 * c.W);
    }
}

TEST(Composition, OneMolalIsOneMoleOfNaClInOneKilogramOfWater) {
    // One mole of salt added to 1000 g of water, as a share of the total mass: about 58.44 g in
    // 1058.44 g, or 5.52 mass %.
    double W = 100.0 * eos::h2o_nacl::kMolarMassNaCl / (1000.0 + eos::h2o_nacl::kMolarMassNaCl);
    EXPECT_NEAR(molality(mole_fraction(W)), 1.0, 1e-14);
    EXPECT_EQ(molality(0.0), 0.0);
}

TEST(Composition, WaterHasTheMolarMassOfIapws95) {
    // Exact equality, because salt-free volumes and water densities are converted into each other
    // with this mass, and any difference would shift them.
    EXPECT_EQ(eos::h2o_nacl::kMolarMassH2O, eos::helmholtz::molar_mass(eos::water::iapws95()));
}

}  // namespace
