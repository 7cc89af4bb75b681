"""CO2 densities from Raman splittings: the presets' check values over arrays, calibrations
fitted to standards of density or of a gas cell, their refusals, and quardo.inclusions with a
densimeter as quardo-batch --densimeter computes it."""

import io

import numpy as np
import pandas as pd
import pytest

import quardo
from programs import run

# Exact evaluations of the two published equations, to four decimals: delta (cm-1), Wang et
# al. (2011), Song et al. (2009), g/cm3.
CHECKS = [(102.80, 0.0278, 0.0491), (103.00, 0.1048, 0.1335), (103.12, 0.1548, 0.1851),
          (103.50, 0.3262, 0.3515), (104.00, 0.5637, 0.5710), (104.50, 0.7853, 0.7812),
          (104.71, 0.8659, 0.8643), (105.00, 0.9589, 0.9718)]
DELTA = np.array([c[0] for c in CHECKS])


def wang(d):
    return 47513.64243 - 1374.824414 * d + 13.25586152 * d ** 2 - 0.04258891551 * d ** 3


def batch(text, *args):
    return run("QUARDO_BATCH_PROGRAM", ["co2", "-", "--csv", "-"] + list(args), text.encode())


def test_presets_give_their_check_values_over_arrays():
    song = quardo.co2.density_from_raman(DELTA, densimeter="SONG-2009")
    assert np.allclose(song, [c[2] for c in CHECKS], atol=5e-5, rtol=0)
    w = quardo.co2.density_from_raman(DELTA)
    # 102.80 cm-1 lies below Wang-2011's range, 102.853 to 105.191 cm-1: no value.
    assert np.isnan(w[0])
    assert np.allclose(w[1:], [c[1] for c in CHECKS[1:]], atol=5e-5, rtol=0)
    assert quardo.Densimeter("wang-2011").delta_range == pytest.approx((102.853, 105.191), abs=5e-4)
    # Shapes broadcast as in numpy; a number gives a numpy float.
    grid = quardo.co2.density_from_raman(DELTA[1:].reshape(7, 1) + np.zeros(3))
    assert grid.shape == (7, 3) and np.array_equal(grid[:, 2], w[1:])
    assert isinstance(quardo.co2.density_from_raman(104.0), np.floating)
    assert quardo.Densimeter("Wang-2011").density(104.0) == quardo.co2.density_from_raman(104.0)


def test_a_fit_through_points_of_a_cubic_returns_it():
    x = np.linspace(102.9, 105.1, 10)
    d = quardo.Densimeter.fit(pd.DataFrame({"delta": x, "rho": wang(x)}), degree=3)
    assert (d.degree, d.standards, d.published) == (3, 10, False)
    assert d.delta_range == pytest.approx((102.9, 105.1))
    # The cubic's Taylor coefficients about the fit's centre, from numpy's own polynomials.
    taylor = np.polynomial.Polynomial([47513.64243, -1374.824414, 13.25586152, -0.04258891551])
    shifted = taylor(np.polynomial.Polynomial([d.centre, 1.0]))
    assert np.allclose(d.coefficients, shifted.coef, rtol=1e-9, atol=1e-9)
    assert d.residual_sd < 1e-9
    assert d.covariance.shape == (4, 4)
    assert np.allclose(d.density(DELTA[1:]), [c[1] for c in CHECKS[1:]], atol=5e-5, rtol=0)


def test_gas_cell_standards_are_their_span_wagner_densities():
    # Single-phase states of Span & Wagner (1996), Table 35, as cells, and their printed
    # densities: one straight line to the rounding of the print.
    cells = pd.DataFrame({"delta": [102.8, 103.4, 103.3, 104.1],
                          "T_C": [6.85, 16.85, 206.85, 826.85],
                          "P_bar": [5.0, 50.0, 100.0, 1000.0]})
    printed = pd.DataFrame({"delta": cells["delta"],
                            "rho": [0.0097568, 0.14841, 0.11965, 0.37136]})
    by_cell = quardo.Densimeter.fit(cells, degree=1)
    by_rho = quardo.Densimeter.fit(printed, degree=1)
    assert np.allclose(by_cell.coefficients, by_rho.coefficients, atol=2e-5, rtol=0)
    # Exactly two standards for a line leave no spread.
    two = quardo.Densimeter.fit(printed.iloc[:2], degree=1)
    assert two.residual_sd is None and two.covariance is None


@pytest.mark.parametrize("make, error, words", [
    (lambda: quardo.Densimeter("Wang"), ValueError, "the published ones are Wang-2011, Song-2009"),
    (lambda: quardo.Densimeter(2011), TypeError, "a densimeter is named by a text"),
    (lambda: quardo.Densimeter.fit(pd.DataFrame({"delta": [103, 104], "rho": [0.1, 0.5]}),
                                   degree=2), ValueError,
     "2 standards are too few: a polynomial of degree 2 needs at least 3"),
    (lambda: quardo.Densimeter.fit(pd.DataFrame({"delta": [103, 104, 105], "rho": [0.1, 0.5, 1]}),
                                   degree=4), ValueError, "degree must be 1, 2 or 3, not 4"),
    (lambda: quardo.Densimeter.fit(pd.DataFrame({"delta": [103, 104, 105], "rho": [0.1, 0.5, 1]}),
                                   degree=2.0), TypeError, "degree must be 1, 2 or 3"),
    (lambda: quardo.Densimeter.fit(pd.DataFrame({"delta": [103, 104, 105],
                                                 "rho": [0.1, -0.5, 1]})), ValueError,
     "standards:3: column 2 (rho): -0.5: a density must be above 0 g/cm3"),
    (lambda: quardo.Densimeter.fit(pd.DataFrame({"delta": [103], "T": [20]})), ValueError,
     'the header has no column "rho"'),
])
def test_what_cannot_make_a_densimeter_is_refused_with_the_reason(make, error, words):
    with pytest.raises(error) as e:
        make()
    assert words in str(e.value)


ROWS = "label,TH,phase,raman_delta,raman_delta_sd\na,,,104.0,0.05\nb,20,liquid,104.71,\nc,,,106.2,\n"


def test_inclusions_with_a_densimeter_are_the_programs_table(tmp_path):
    standards = tmp_path / "std.csv"
    x = np.linspace(102.9, 105.1, 9)
    pd.DataFrame({"delta": x, "rho": wang(x) + 0.002 * np.sin(7 * x)}).to_csv(standards,
                                                                             index=False)
    frame = pd.read_csv(io.StringIO(ROWS))
    cases = [
        ({"densimeter": "Wang-2011"}, ["--densimeter", "Wang-2011"]),
        ({"densimeter": "Song-2009", "models": "all", "tmax": 300},
         ["--densimeter", "Song-2009", "--model", "all", "--tmax", "300"]),
        ({"densimeter": standards, "densimeter_degree": 3, "draws": 100, "host": "quartz"},
         ["--densimeter", str(standards), "--densimeter-degree", "3", "--draws", "100",
          "--host", "quartz"]),
        ({"densimeter": quardo.Densimeter.fit(standards, degree=3), "sd_delta": 0.1, "seed": 5},
         ["--densimeter", str(standards), "--densimeter-degree", "3", "--sd-delta", "0.1",
          "--seed", "5"]),
    ]
    for options, args in cases:
        status, out, err = batch(ROWS, *args)
        result = quardo.inclusions("co2", frame, **options)
        assert (result.status, result.csv, result.errors) == (status, out, err), args
        assert set(result.table["isochore"]) >= {"raman"}
    # Notes: TH 20 C's liquid (0.7734 g/cm3) is not the splitting's density; the splitting
    # outside the range has lines that are not valid.
    assert list(result.notes["row"]) == [1, 2]
    assert "differs from that of the liquid at TH 20 °C" in result.notes["reason"][0]
    assert "outside the range of densimeter" in result.notes["reason"][1]
    assert not result.table[result.table["label"] == "c"]["valid"].any()


def test_a_splitting_without_a_densimeter_is_a_value_error():
    with pytest.raises(ValueError, match="a Raman splitting needs a densimeter: a published one"):
        quardo.inclusions("co2", pd.read_csv(io.StringIO(ROWS)))
    with pytest.raises(ValueError, match="option densimeter_degree: the Densimeter was fitted"):
        quardo.inclusions("co2", pd.read_csv(io.StringIO(ROWS)),
                          densimeter=quardo.Densimeter.fit(
                              pd.DataFrame({"delta": [103, 104, 105], "rho": [0.1, 0.5, 1]}), 1),
                          densimeter_degree=2)
    with pytest.raises(ValueError, match="cannot read the densimeter's standards nofile.csv"):
        quardo.inclusions("co2", pd.read_csv(io.StringIO(ROWS)), densimeter="nofile.csv")
