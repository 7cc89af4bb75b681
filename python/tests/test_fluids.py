"""quardo.water and quardo.co2 against the reference tables, called once per column; the
stable phase and the named branches; NaN outside the equations' ranges."""

import numpy as np
import pytest

import quardo
import reference

# The CO2 tables come from an evaluation of the same equation that agrees with this one to
# 2.5e-7 relative at its worst point (0.6 g/cm3, 100 C: 256.75494 bar here, printed 256.76),
# which its rounding puts just past the half unit; the water tables from python3-iapws.
SLACK = {"water": 0.0, "co2": 2.5e-7}

FLUIDS = {
    "water": (quardo.water, "water_saturation_iapws95.csv", "water_isochores_iapws95.csv"),
    "co2": (quardo.co2, "co2_saturation_span_wagner1996.csv", "co2_isochores_span_wagner1996.csv"),
}


@pytest.mark.parametrize("fluid", FLUIDS)
def test_saturation_matches_the_reference_table(fluid):
    module, saturation_table, _ = FLUIDS[fluid]
    values, half = reference.read(saturation_table)
    sat = module.saturation(values["t_C"])
    assert isinstance(sat, quardo.Saturation)
    for column in ("p_bar", "rho_liquid", "rho_vapour"):
        computed = getattr(sat, column)
        assert isinstance(computed, np.ndarray) and computed.shape == values["t_C"].shape
        ok = reference.within(computed, values[column], half[column])
        assert ok.all(), (column, values["t_C"][~ok].tolist(), computed[~ok].tolist())


@pytest.mark.parametrize("fluid", FLUIDS)
def test_isochores_match_the_reference_table(fluid):
    # Each row gives the pressure of one density at one temperature; the density computed
    # half a unit of the printed pressure below and above it must bracket that density. The
    # first row of each density is its homogenization on the saturation curve, bracketed the
    # same way by the saturated density half a unit of the printed temperature away.
    module, _, isochore_table = FLUIDS[fluid]
    values, half = reference.read(isochore_table)
    first = ~values["rho"].duplicated()
    rows, th = values[~first], values[first]
    margin = half["p_bar"][~first] + SLACK[fluid] * rows["p_bar"]
    low = module.density(rows["t_C"], rows["p_bar"] - margin)
    high = module.density(rows["t_C"], rows["p_bar"] + margin)
    ok = (low <= rows["rho"]) & (rows["rho"] <= high)
    assert ok.all(), rows[~ok.to_numpy()]

    before = module.saturation(th["t_C"] - half["t_C"][first])
    after = module.saturation(th["t_C"] + half["t_C"][first])
    for i, rho in enumerate(th["rho"]):
        # The branch the inclusion homogenizes on: rho' falls and rho'' rises towards Tc.
        liquid = abs(before.rho_liquid[i] - rho) < abs(before.rho_vapour[i] - rho)
        if liquid:
            assert after.rho_liquid[i] <= rho <= before.rho_liquid[i], rho
        else:
            assert before.rho_vapour[i] <= rho <= after.rho_vapour[i], rho


# Points on both sides of the saturation line (T in C, P in bar, and the phase that is stable).
STABLE = [
    ("water", 25.0, 1.0, "liquid"),
    ("water", 150.0, 1.0, "vapour"),
    ("water", 300.0, 85.8, "vapour"),  # p_sat(300 C) = 85.879 bar
    ("water", 300.0, 86.0, "liquid"),
    ("co2", 0.0, 34.8, "vapour"),  # p_sat(0 C) = 34.851 bar
    ("co2", 0.0, 34.9, "liquid"),
    ("co2", -50.0, 100.0, "liquid"),
]


@pytest.mark.parametrize("fluid, T, P, stable", STABLE)
def test_stable_phase_is_the_named_branch_on_its_side_of_the_line(fluid, T, P, stable):
    module = FLUIDS[fluid][0]
    rho = module.density(T, P)
    assert rho == module.density(T, P, phase=stable)
    other = module.density(T, P, phase="vapour" if stable == "liquid" else "liquid")
    # The other branch is metastable there, or has no root at all.
    assert np.isnan(other) or other != rho


@pytest.mark.parametrize("fluid", FLUIDS)
def test_phase_at_saturation_and_above_the_critical_temperature(fluid):
    module = FLUIDS[fluid][0]
    T = np.array([0.5, 1.0]) * 25.0 + (0.0 if fluid == "water" else -20.0)
    sat = module.saturation(T)
    # At the saturation pressure each branch gives its saturated density, and the stable
    # phase is the liquid.
    assert np.allclose(module.density(T, sat.p_bar, phase="liquid"), sat.rho_liquid, rtol=1e-9)
    assert np.allclose(module.density(T, sat.p_bar, phase="vapour"), sat.rho_vapour, rtol=1e-9)
    assert np.array_equal(module.density(T, sat.p_bar), module.density(T, sat.p_bar, "liquid"))
    supercritical = 400.0 if fluid == "water" else 40.0
    for P in (50.0, 500.0):
        rho = module.density(supercritical, P)
        assert rho == module.density(supercritical, P, "liquid")
        assert rho == module.density(supercritical, P, "vapour")


# States outside each equation's range: below the triple point, above T_max or p_max, in a
# solid, at zero or negative pressure, and arguments that are no temperature at all.
OUTSIDE = {
    "water": [(-5.0, 1.0), (1000.0, 100.0), (500.0, 10001.0), (25.0, 9900.0), (300.0, 0.0),
              (300.0, -1.0), (np.nan, 1.0), (25.0, np.nan), (np.inf, 1.0), (-np.inf, 1.0)],
    "co2": [(-60.0, 10.0), (-50.0, 1000.0), (830.0, 10.0), (100.0, 8001.0), (20.0, 0.0),
            (np.nan, 10.0), (20.0, np.inf)],
}


@pytest.mark.parametrize("fluid", FLUIDS)
def test_nan_outside_the_range(fluid):
    module = FLUIDS[fluid][0]
    T, P = np.array(OUTSIDE[fluid]).T
    for phase in (None, "liquid", "vapour"):
        assert np.isnan(module.density(T, P, phase)).all(), phase
    tt, tc = (0.01, 373.946) if fluid == "water" else (-56.558, 30.9782)
    sat = module.saturation([tt - 0.01, tc, tc + 1.0, np.nan, np.inf])
    for values in sat:
        assert np.isnan(values).all()


def test_the_triple_point_is_in_the_range():
    # 0.01 C is the triple point of water, whatever 0.01 + 273.15 rounds to: 611.655 Pa,
    # saturated liquid 999.793 kg/m3 (IAPWS-95); CO2 at -56.558 C: 0.517964 MPa (Span &
    # Wagner 1996).
    water = quardo.water.saturation(0.01)
    assert abs(water.p_bar - 0.00611655) <= 5e-9
    assert abs(water.rho_liquid - 0.999793) <= 5e-7
    assert np.isfinite(quardo.water.density(0.01, 1.0))
    assert abs(quardo.co2.saturation(-56.558).p_bar - 5.17964) <= 5e-6


def test_vapour_branch_has_no_root_above_its_spinodal():
    # Compressed liquid water at 300 C: no vapour reaches 500 bar; CO2 likewise at 20 C.
    assert np.isnan(quardo.water.density(300.0, 500.0, phase="vapour"))
    assert np.isnan(quardo.co2.density(20.0, 300.0, phase="vapour"))
    assert quardo.water.density(300.0, 500.0, phase="liquid") > 0.7
