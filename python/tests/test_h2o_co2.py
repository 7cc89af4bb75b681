"""quardo.h2o_co2: the pressure and the molar volume of Duan & Zhang (2006) against the
check volumes of an independent implementation, the round trip between them, the pure
fluids against quardo.water and quardo.co2, and NaN outside the range taken as valid."""

import numpy as np
import pytest

import quardo

M = quardo.h2o_co2

# Molar volumes (cm3/mol) at T (C), P (bar) and x(H2O), computed independently in double
# precision; the pure fluids from 400 C up, the mixtures with the 2006 binary parameters.
CHECK_VOLUMES = [
    (500.0, 1000.0, 1.0, 34.0890), (400.0, 2000.0, 1.0, 22.7298), (600.0, 3000.0, 1.0, 26.0053),
    (800.0, 5000.0, 1.0, 25.8809), (500.0, 1000.0, 0.0, 86.136), (400.0, 2000.0, 0.0, 53.973),
    (600.0, 3000.0, 0.0, 53.258), (800.0, 5000.0, 0.0, 47.807),
    (600.0, 1000.0, 0.8, 61.9543), (600.0, 1000.0, 0.5, 77.9155), (700.0, 2000.0, 0.8, 45.0759),
    (700.0, 2000.0, 0.5, 55.7674), (800.0, 5000.0, 0.8, 31.7210), (800.0, 5000.0, 0.5, 38.8138),
]


def half_unit_of(value):
    """Half a unit in the last of five significant digits."""
    return 0.5 * 10.0 ** (np.floor(np.log10(value)) - 4)


def test_volumes_match_the_check_values_in_one_call():
    T, P, XH2O, V = map(np.array, zip(*CHECK_VOLUMES))
    computed = M.volume(T, P, 1.0 - XH2O)
    assert computed.shape == T.shape
    assert (np.abs(computed - V) <= half_unit_of(V)).all(), computed


def test_pressure_at_the_volume_is_the_pressure_over_a_grid():
    T = np.array([400.0, 550.0, 800.0, 1200.0])[:, None, None]
    P = np.array([50.0, 500.0, 1999.0, 2000.0, 4000.0, 20000.0])[None, :, None]
    X = np.array([0.0, 0.1, 0.5, 0.9, 1.0])
    V = M.volume(T, P, X)
    assert V.shape == (4, 6, 5) and np.isfinite(V).all()
    # The volume falls with pressure and T, X broadcast back.
    assert (np.diff(V, axis=1) < 0).all()
    assert np.allclose(M.pressure(T, V, X), np.broadcast_to(P, V.shape), rtol=1e-10, atol=0.0)


@pytest.mark.parametrize("XCO2, fluid", [(0.0, quardo.water), (1.0, quardo.co2)])
def test_pure_fluids_lie_within_0_45_percent_of_the_reference_equations_above_500C(XCO2, fluid):
    # Over 500-800 C and 500-5000 bar (the Span-Wagner equation of CO2 ends at 826.85 C).
    T = np.array([550.0, 600.0, 700.0, 800.0])[:, None]
    P = np.array([500.0, 1000.0, 2000.0, 2500.0, 3000.0, 4000.0, 5000.0])[None, :]
    V = M.volume(T, P, XCO2)
    molar_mass = 18.015268 if XCO2 == 0.0 else 44.0098
    V_reference = molar_mass / fluid.density(T, P)
    assert (np.abs(V / V_reference - 1.0) < 0.0045).all()


def test_nan_outside_the_range_taken_as_valid():
    # Below 400 C, above 2300 C, XCO2 outside 0 to 1, pressures beyond 10 GPa or not above 0.
    assert np.isnan(M.volume([399.99, 2300.01, 600.0, 600.0, 600.0, 600.0, np.nan],
                             [1000.0, 1000.0, 1000.0, 1000.0, 1e5 + 1.0, 0.0, 1000.0],
                             [0.5, 0.5, -0.01, 1.01, 0.5, 0.5, 0.5])).all()
    assert np.isnan(M.pressure([399.99, 600.0, 600.0, 600.0, 600.0],
                               [50.0, 50.0, 0.0, -5.0, np.inf], [0.5, 1.5, 0.5, 0.5, 0.5])).all()
    # Water of 9 cm3/mol at 1000 C is beyond 10 GPa.
    assert np.isnan(M.pressure(1000.0, 9.0, 0.0))
    assert np.isfinite(M.pressure(400.0, 50.0, 0.5)) and np.isfinite(M.volume(2300.0, 1e5, 1.0))


def test_scalars_give_numpy_floats_and_names_are_keywords():
    assert isinstance(M.pressure(600.0, 77.9155, 0.5), np.float64)
    assert M.volume(P_bar=1000.0, XCO2=0.5, T_C=600.0) == M.volume(600.0, 1000.0, 0.5)
    assert M.pressure(T_C=600.0, V_cm3mol=77.9155, XCO2=0.5) == M.pressure(600.0, 77.9155, 0.5)
