"""How the functions take and give arrays: numpy broadcasting, the same values as one call
per element, scalars for scalars, any numeric dtype and memory layout, pandas input, and the
named tuple of the saturation functions."""

import numpy as np
import pandas as pd
import pytest

import quardo

# Every function with arguments inside its model's range: the name, the function and a
# random draw of n argument tuples.
FUNCTIONS = {
    "water.density": (quardo.water.density,
                      lambda rng, n: (rng.uniform(-10.0, 1010.0, n), rng.uniform(0.5, 11000.0, n))),
    "water.saturation": (quardo.water.saturation,
                         lambda rng, n: (rng.uniform(0.0, 380.0, n),)),
    "co2.density": (quardo.co2.density,
                    lambda rng, n: (rng.uniform(-60.0, 830.0, n), rng.uniform(0.5, 8000.0, n))),
    "co2.saturation": (quardo.co2.saturation, lambda rng, n: (rng.uniform(-60.0, 32.0, n),)),
    "h2o_nacl.salinity_ice": (quardo.h2o_nacl.salinity_ice,
                              lambda rng, n: (rng.uniform(-22.0, 0.5, n),)),
    "h2o_nacl.density": (quardo.h2o_nacl.density,
                         lambda rng, n: (rng.uniform(0.0, 1000.0, n), rng.uniform(1.0, 5000.0, n),
                                         rng.uniform(0.0, 100.0, n))),
}


def as_arrays(result):
    """The arrays of a result: one for the properties, three for a saturation."""
    return list(result) if isinstance(result, quardo.Saturation) else [result]


def same(a, b):
    return np.array_equal(a, b, equal_nan=True)


@pytest.mark.parametrize("name", FUNCTIONS)
def test_arrays_equal_one_call_per_element(name):
    function, draw = FUNCTIONS[name]
    args = draw(np.random.default_rng(7), 300)
    whole = as_arrays(function(*args))
    for i in range(len(args[0])):
        one = as_arrays(function(*(float(a[i]) for a in args)))
        for w, o in zip(whole, one):
            assert isinstance(o, np.float64)
            assert same(w[i], o), (name, [a[i] for a in args])
    # Draws reach beyond the models' ranges as well as into them.
    assert any(np.isnan(w).any() and not np.isnan(w).all() for w in whole)


def test_broadcast_grid_equals_its_elements():
    T = np.array([25.0, 150.0, 374.5, 600.0])
    P = np.array([1.0, 100.0, 2000.0])
    grid = quardo.water.density(T[:, None], P)
    assert grid.shape == (4, 3)
    for i, t in enumerate(T):
        for j, p in enumerate(P):
            assert same(grid[i, j], quardo.water.density(t, p))
    # Three arguments of three ranks.
    W = np.array([0.0, 10.0])
    cube = quardo.h2o_nacl.density(T[:, None, None], P[:, None], W)
    assert cube.shape == (4, 3, 2)
    assert same(cube[2, 1, 1], quardo.h2o_nacl.density(T[2], P[1], W[1]))


def test_scalars_give_scalars_and_shapes_are_kept():
    assert isinstance(quardo.water.density(25.0, 1.0), np.float64)
    assert isinstance(quardo.water.density(np.array(25.0), np.array(1.0)), np.float64)
    assert quardo.water.density(np.array([25.0]), 1.0).shape == (1,)
    assert quardo.water.density(np.full((2, 1, 3), 25.0), np.ones(3)).shape == (2, 1, 3)
    sat = quardo.co2.saturation(10.0)
    assert all(isinstance(v, np.float64) for v in sat)
    assert quardo.co2.saturation(np.zeros((2, 2))).rho_liquid.shape == (2, 2)


@pytest.mark.parametrize(
    "shape_a, shape_b, shape",
    [((0,), (), (0,)), ((0,), (1,), (0,)), ((0, 3), (1, 3), (0, 3)), ((2, 0), (2, 1), (2, 0))],
)
def test_empty_arrays_give_empty_results(shape_a, shape_b, shape):
    assert quardo.water.density(np.zeros(shape_a), np.ones(shape_b)).shape == shape
    for values in quardo.water.saturation(np.zeros(shape_a)):
        assert values.shape == shape_a


def test_any_numeric_dtype_and_layout_gives_the_same_values():
    T = np.array([[10.0, 20.0, 30.0], [40.0, 50.0, 60.0]])
    P = np.array([1.0, 50.0, 200.0])
    expected = quardo.water.density(T, P)
    layouts = {
        "float32": (T.astype(np.float32), P.astype(np.float32)),
        "int": (T.astype(np.int64), P.astype(np.int32)),
        "uint": (T.astype(np.uint16), P.astype(np.uint8)),
        "big-endian": (T.astype(">f8"), P.astype(">f8")),
        "Fortran order": (np.asfortranarray(T), P),
        "lists": (T.tolist(), P.tolist()),
        "object": (T.astype(object), P.astype(object)),
    }
    for name, (t, p) in layouts.items():
        assert same(quardo.water.density(t, p), expected), name
    # Views: reversed, strided, transposed, and unaligned memory.
    assert same(quardo.water.density(T[:, ::-1], P[::-1]), expected[:, ::-1])
    wide = np.zeros((2, 6))
    wide[:, ::2] = T
    assert same(quardo.water.density(wide[:, ::2], P), expected)
    assert same(quardo.water.density(T.T, P[:, None]), expected.T)
    raw = np.zeros(T.size * 8 + 1, dtype=np.uint8)
    unaligned = np.frombuffer(raw.data, dtype=np.float64, count=T.size, offset=1).reshape(T.shape)
    assert not unaligned.flags.aligned
    raw[1:] = np.frombuffer(T.tobytes(), dtype=np.uint8)
    assert same(quardo.water.density(unaligned, P), expected)
    records = np.zeros(T.shape, dtype=[("T", "f8"), ("n", "i4")])  # 12 bytes a record
    records["T"] = T
    assert same(quardo.water.density(records["T"], P), expected)
    # Broadcast views of one element, read without copying them out.
    many = np.broadcast_to(25.0, (10**9,))
    assert same(quardo.water.density(many[:3], 1.0), np.full(3, quardo.water.density(25.0, 1.0)))


def test_inputs_are_not_changed_and_results_are_new_arrays():
    T = np.array([25.0, 100.0])
    P = np.array([1.0, 10.0])
    rho = quardo.water.density(T, P)
    assert T.tolist() == [25.0, 100.0] and P.tolist() == [1.0, 10.0]
    assert not np.shares_memory(rho, T) and not np.shares_memory(rho, P)
    assert rho.flags.writeable and rho.dtype == np.float64


def test_pandas_series_and_saturation_frames():
    table = pd.DataFrame({"T": [100.0, 200.0, 300.0], "P": [10.0, 50.0, 500.0]})
    rho = quardo.water.density(table["T"], table["P"])
    assert isinstance(rho, np.ndarray)
    assert same(rho, quardo.water.density(table["T"].to_numpy(), table["P"].to_numpy()))
    sat = quardo.water.saturation(table["T"])
    frame = pd.DataFrame(sat._asdict())
    assert list(frame.columns) == ["p_bar", "rho_liquid", "rho_vapour"]
    assert same(frame["rho_liquid"].to_numpy(), sat.rho_liquid)
    p_bar, rho_liquid, rho_vapour = sat
    assert same(p_bar, sat.p_bar) and same(rho_vapour, sat[2])


def test_public_names_and_docstrings():
    import quardo.co2
    import quardo.h2o_nacl
    import quardo.water
    from quardo.water import density

    assert density is quardo.water.density
    assert quardo.water.__name__ == "quardo.water"
    assert quardo.__version__.count(".") == 2
    # Each docstring states its units and its source.
    sources = {
        quardo.water.saturation: "Wagner & Pruss (2002)",
        quardo.water.density: "Wagner & Pruss (2002)",
        quardo.co2.saturation: "Span & Wagner (1996)",
        quardo.co2.density: "Span & Wagner (1996)",
        quardo.h2o_nacl.salinity_ice: "Bodnar (1993)",
        quardo.h2o_nacl.density: "Driesner (2007)",
    }
    for function, source in sources.items():
        doc = function.__doc__
        assert source in doc and "NaN" in doc, function.__name__
        assert " C" in doc and ("bar" in doc or "mass %" in doc), function.__name__
