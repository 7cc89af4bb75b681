"""The reference tables of tests/data, shared with the C++ accuracy tests, each file naming
its source; every value comes with half a unit in its last printed digit."""

import decimal
import pathlib

import numpy as np
import pandas as pd

DATA = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data"


def half_unit(text):
    """Half a unit in the last digit of a printed number: "0.958349" -> 5e-7."""
    return 0.5 * 10.0 ** decimal.Decimal(text).as_tuple().exponent


def read(name):
    """The table tests/data/<name>: its values and the half units of their printed digits."""
    text = pd.read_csv(DATA / name, comment="#", dtype=str)
    return text.astype(float), text.applymap(half_unit)


def within(computed, published, tolerance):
    """Rows where computed lies within tolerance of published (as boolean array)."""
    return np.abs(np.asarray(computed) - np.asarray(published)) <= np.asarray(tolerance)
