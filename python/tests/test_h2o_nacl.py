"""quardo.h2o_nacl: the salinity from ice melting against Bodnar (1993), the density of the
brine against handbook densities and check values of Driesner (2007), pure water at W = 0,
and NaN outside the models."""

import numpy as np
import pytest

import quardo
import reference


def test_salinity_ice_matches_the_reference_table():
    values, half = reference.read("ice_salinity_bodnar1993.csv")
    W = quardo.h2o_nacl.salinity_ice(values["Tm_C"].to_numpy())
    ok = reference.within(W, values["W"], half["W"])
    assert ok.all(), values["Tm_C"][~ok].tolist()


def test_salinity_ice_matches_bodnars_printed_table():
    # Bodnar (1993), Geochim. Cosmochim. Acta 57, 683-684: Tm (C) and mass % NaCl as printed.
    Tm = np.array([-0.59, -3.05, -6.56, -11.89, -16.46, -19.18, -21.1])
    W = np.array([1.03, 5.03, 9.93, 15.85, 19.81, 21.81, 23.11])
    assert reference.within(quardo.h2o_nacl.salinity_ice(Tm), W, 0.005).all()


def test_salinity_ice_nan_outside_eutectic_to_zero():
    Tm = [0.01, 1.0, -21.21, -30.0, np.nan, np.inf, -np.inf]
    assert np.isnan(quardo.h2o_nacl.salinity_ice(Tm)).all()
    assert quardo.h2o_nacl.salinity_ice(0.0) == 0.0


def test_density_matches_handbook_densities_at_20C():
    # Handbook densities of NaCl solutions at 20 C and 1 atm, 5, 10 and 20 mass %; the
    # correlation's accuracy there is a few parts in 10^4.
    rho = quardo.h2o_nacl.density(20.0, 1.01325, [5.0, 10.0, 20.0])
    assert np.allclose(rho, [1.0340, 1.0707, 1.1478], rtol=5e-4, atol=0.0)


# Check values evaluated from the coefficients of Driesner (2007) with IAPWS-95 water: T (C),
# P (bar), W (mass %), rho (g/cm3). The last four are liquids homogenizing at T on the V + L
# surface, two of them below the boiling pressure of water (eq. 17).
CHECK_VALUES = [
    (25.0, 1.0, 10.0, "1.06916"),
    (100.0, 100.0, 10.0, "1.03153"),
    (300.0, 500.0, 20.0, "0.95603"),
    (600.0, 2000.0, 40.0, "0.98671"),
    (200.0, 15.0643, 5.0, "0.90453"),
    (300.0, 81.2637, 10.0, "0.82237"),
    (100.0, 0.8524, 20.0, "1.10301"),
    (100.0, 0.8009, 25.0, "1.14350"),
]


def test_density_matches_check_values_in_one_call():
    T, P, W, rho = zip(*CHECK_VALUES)
    computed = quardo.h2o_nacl.density(np.array(T), np.array(P), np.array(W))
    published = np.array([float(r) for r in rho])
    tolerance = np.array([reference.half_unit(r) for r in rho])
    assert reference.within(computed, published, tolerance).all(), computed


def test_density_at_zero_salinity_is_water_in_its_stable_phase():
    # Liquid water, the dense fluid above the critical pressure of water, and the vapour
    # below the boiling pressure (450 C and 100 bar: 0.034 g/cm3, not a continued liquid).
    T = np.array([[25.0], [150.0], [300.0], [370.0], [450.0], [800.0]])
    P = np.array([0.5, 1.0, 10.0, 100.0, 200.0, 300.0, 1000.0, 4000.0])
    brine = quardo.h2o_nacl.density(T, P, 0.0)
    water = quardo.water.density(T, P)
    assert brine.shape == (6, 8)
    assert np.allclose(brine, water, rtol=1e-15, atol=0.0)
    vapour = P < quardo.water.saturation(T).p_bar
    assert vapour.sum() >= 10
    assert (brine[vapour] < 0.2).all()
    assert np.isclose(quardo.h2o_nacl.density(450.0, 100.0, 0.0), 0.034, atol=5e-4)


@pytest.mark.parametrize(
    "T, P, W",
    [
        (300.0, 500.0, -0.1),
        (300.0, 500.0, 100.1),
        (1001.0, 500.0, 10.0),
        (-1.0, 500.0, 10.0),
        (300.0, 5001.0, 10.0),
        (300.0, 0.0, 10.0),
        (300.0, -5.0, 10.0),
        (700.0, 200.0, 60.0),  # hot, low-pressure hypersaline liquid: no value (eq. 18)
        (25.0, 1.0, 40.0),  # beyond halite saturation, 26.46 mass % at 25 C
        (25.0, 1.0, 26.5),
        (300.0, 100.0, 38.0),  # beyond 37.73 mass % at 300 C, 100 bar
        (np.nan, 500.0, 10.0),
        (300.0, np.inf, 10.0),
        (300.0, 500.0, np.nan),
    ],
)
def test_density_nan_outside_the_model(T, P, W):
    assert np.isnan(quardo.h2o_nacl.density(T, P, W))


def test_density_of_a_brine_at_halite_saturation_is_a_number():
    # Driesner & Heinrich (2007): halite dissolves to 26.46 mass % at 25 C and 1 bar,
    # 37.73 mass % at 300 C and 100 bar; a brine just below is a liquid of one phase.
    assert np.isfinite(quardo.h2o_nacl.density([25.0, 300.0], [1.0, 100.0], [26.4, 37.7])).all()
