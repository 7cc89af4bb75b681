"""Bad arguments raise ValueError or TypeError naming the function and the argument (booleans,
masked arrays and strings UTF-8 cannot hold among them), and no input, however odd, brings
the interpreter down or gives a value that is not a number of the model or NaN."""

import numpy as np
import pandas as pd
import pytest

import quardo

W, C, B, M = quardo.water, quardo.co2, quardo.h2o_nacl, quardo.h2o_co2

# The call, the exception, and words its message must hold.
ERRORS = [
    (lambda: W.density([1.0, 2.0, 3.0], [1.0, 2.0]), ValueError,
     ["quardo.water.density", "P_bar of shape (2,)", "T_C of shape (3,)"]),
    (lambda: C.density(np.ones((2, 3)), np.ones((3, 2))), ValueError,
     ["quardo.co2.density", "P_bar of shape (3, 2)", "T_C of shape (2, 3)"]),
    (lambda: B.density(np.ones((3, 1)), np.ones(4), np.ones(5)), ValueError,
     ["quardo.h2o_nacl.density", "W of shape (5,)", "shape (3, 4) of T_C and P_bar"]),
    (lambda: B.density(np.ones(0), np.ones(3), 1.0), ValueError, ["P_bar of shape (3,)"]),
    (lambda: W.density(25.0, 1.0, "gas"), ValueError, ["phase", "'gas'", "'liquid'", "'vapour'"]),
    (lambda: C.density(25.0, 1.0, phase="Liquid"), ValueError, ["quardo.co2.density", "phase"]),
    (lambda: W.density(25.0, 1.0, "x" * 1000), ValueError, ["phase", "x" * 39 + "..."]),
    (lambda: W.density(25.0, 1.0, 1), TypeError, ["phase", "not 1"]),
    (lambda: W.density(25.0, 1.0, b"liquid"), TypeError, ["phase"]),
    (lambda: W.density("25", 1.0), TypeError, ["quardo.water.density", "T_C", "<U2"]),
    (lambda: W.density(25.0, None), TypeError, ["P_bar", "None"]),
    (lambda: W.saturation(np.array([1 + 2j])), TypeError, ["quardo.water.saturation", "complex"]),
    (lambda: C.saturation(np.array(["2024-01-01"], dtype="datetime64[D]")), TypeError, ["T_C"]),
    (lambda: B.salinity_ice([b"-3"]), TypeError, ["quardo.h2o_nacl.salinity_ice", "Tm_C"]),
    (lambda: B.density(300.0, 500.0, [[1.0], [1.0, 2.0]]), ValueError, ["W", "not an array"]),
    (lambda: B.density(300.0, [object()], 10.0), TypeError, ["P_bar", "not an array"]),
    (lambda: W.density(np.array([1.0, "x"], dtype=object), 1.0), ValueError, ["T_C"]),
    (lambda: W.density({"T": 1.0}, 1.0), TypeError, ["T_C"]),
    (lambda: M.pressure(np.ones(3), np.ones(2), 0.5), ValueError,
     ["quardo.h2o_co2.pressure", "V_cm3mol of shape (2,)", "T_C of shape (3,)"]),
    (lambda: M.volume(np.ones((3, 1)), np.ones(4), np.ones(5)), ValueError,
     ["quardo.h2o_co2.volume", "XCO2 of shape (5,)", "shape (3, 4) of T_C and P_bar"]),
    (lambda: M.volume(600.0, 1000.0, "0.5"), TypeError, ["quardo.h2o_co2.volume", "XCO2"]),
    (lambda: M.pressure(600.0, None, 0.5), TypeError, ["V_cm3mol", "None"]),
    # numpy reads True as 1 and an array's values under its mask.
    (lambda: W.density(True, 1.0), TypeError, ["quardo.water.density", "T_C", "booleans"]),
    (lambda: W.density(25.0, [1.0, np.True_]), TypeError, ["P_bar", "booleans"]),
    (lambda: C.saturation(np.array([True, False])), TypeError, ["quardo.co2.saturation", "T_C"]),
    (lambda: B.salinity_ice(np.array([-3.0, False], dtype=object)), TypeError, ["Tm_C", "booleans"]),
    (lambda: B.density(300.0, 500.0, np.ma.masked_array([5.0, 1e9], mask=[False, True])),
     TypeError, ["quardo.h2o_nacl.density", "W", "masked array", "numpy.ma.filled"]),
    (lambda: W.density(np.ma.masked_array([25.0]), 1.0), TypeError, ["T_C", "masked array"]),
    (lambda: M.volume(600.0, 1000.0, True), TypeError, ["quardo.h2o_co2.volume", "XCO2", "booleans"]),
]


@pytest.mark.parametrize("call, error, words", ERRORS)
def test_bad_arguments_raise_naming_them(call, error, words):
    with pytest.raises(error) as raised:
        call()
    for word in words:
        assert word in str(raised.value)


def _table(label):
    return pd.DataFrame({"label": ["a1", label], "T_C": [100.0, 200.0], "model": ["M", "M"],
                         "P_bar": [1.0, 2.0]})


# Strings with a lone surrogate, which UTF-8 cannot hold: the call and the words its
# ValueError must hold.
SURROGATES = [
    (lambda: quardo.report("h2o", label="FI \ud800", TH=150), ["label", "'\\ud800'"]),
    (lambda: quardo.inclusions("h2o", pd.DataFrame({"label": ["a", "b\udfff"], "TH": [150, 160]})),
     ["table", "line 3", "'\\udfff'"]),
    (lambda: quardo.inclusions("h2o", pd.DataFrame({"TH": [150]}), models=["IAPWS-95\udc00"]),
     ["models"]),
    (lambda: quardo.inclusions("h2o", pd.DataFrame({"TH": [150]}), models="modern",
                               host="quartz\ud83d"), ["option host"]),
    (lambda: quardo.cross(_table("a2"), _table("b\ud800")), ["b", "line 3"]),
]


@pytest.mark.parametrize("call, words", SURROGATES)
def test_lone_surrogates_raise_value_error_naming_the_argument(call, words):
    with pytest.raises(ValueError) as raised:
        call()
    for word in words:
        assert word in str(raised.value)
    assert "incompatible" not in str(raised.value)


def test_missing_and_extra_arguments_raise_type_error():
    with pytest.raises(TypeError):
        W.density(25.0)
    with pytest.raises(TypeError):
        B.salinity_ice(-3.0, 1.0)
    with pytest.raises(TypeError):
        W.density(T_C=25.0, P=1.0)
    assert W.density(P_bar=1.0, T_C=25.0, phase="liquid") == W.density(25.0, 1.0)


def test_results_too_large_to_hold_raise_instead_of_crashing():
    # Two views of one element whose product would have 2^62 elements.
    T = np.broadcast_to(25.0, (2**31, 1))
    P = np.broadcast_to(1.0, (2**31,))
    with pytest.raises((ValueError, MemoryError)):
        W.density(T, P)


# Bounds that every value a function gives must respect (NaN aside).
BOUNDS = {
    "water.density": (lambda *a: W.density(*a[:2]), 0.0, 1.6),
    "water.density liquid": (lambda *a: W.density(a[0], a[1], "liquid"), 0.0, 1.6),
    "water.density vapour": (lambda *a: W.density(a[0], a[1], "vapour"), 0.0, 1.6),
    "co2.density": (lambda *a: C.density(*a[:2]), 0.0, 1.8),
    "water.saturation": (lambda *a: W.saturation(a[0]), 0.0, 221.0),
    "co2.saturation": (lambda *a: C.saturation(a[0]), 0.0, 74.0),
    "h2o_nacl.salinity_ice": (lambda *a: B.salinity_ice(a[0]), 0.0, 23.3),
    "h2o_nacl.density": (lambda *a: B.density(*a), 0.0, 2.5),
    "h2o_co2.pressure": (lambda *a: M.pressure(a[0], a[1], a[2]), 0.0, 1e5),
    "h2o_co2.volume": (lambda *a: M.volume(a[0], a[1], a[2]), 5.0, 1e308),
}


def garbage(rng, n):
    """n doubles of every kind: random bit patterns (NaNs with payloads, subnormals,
    infinities, huge values), special values, and wide random numbers."""
    bits = rng.integers(0, 2**63, n, dtype=np.int64, endpoint=False).view(np.float64)
    bits = np.where(rng.random(n) < 0.5, -bits, bits)
    special = np.array([0.0, -0.0, np.nan, np.inf, -np.inf, 5e-324, -5e-324, 1.7976931348623157e308,
                        -1.7976931348623157e308, 1e-300, -273.15, -273.16])
    wide = rng.normal(0.0, 1e4, n)
    return np.concatenate([bits, np.resize(special, n), wide])


@pytest.mark.parametrize("name", BOUNDS)
def test_garbage_gives_nan_or_a_bounded_value(name):
    function, low, high = BOUNDS[name]
    rng = np.random.default_rng(2007)
    n = 30000
    args = [rng.permutation(garbage(rng, n)) for _ in range(3)]
    result = function(*args)
    for values in list(result) if isinstance(result, quardo.Saturation) else [result]:
        assert values.shape == (3 * n,)
        finite = values[~np.isnan(values)]
        assert np.isfinite(finite).all()
        assert ((finite >= low) & (finite <= high)).all(), name


def test_many_dimensions_and_zero_d_arrays():
    deep = np.full((1,) * 31 + (2,), 25.0)
    assert W.density(deep, 1.0).shape == deep.shape
    assert isinstance(W.density(np.float64(25.0), np.int8(1)), np.float64)
    assert np.isnan(W.density(np.array(np.nan), 1.0))
