"""CO2 densities from Raman spectra: the densimeters, published presets or calibrations fitted
to a user's standards, and the densities they give over arrays of splittings."""

import os

import numpy as np

from . import _quardo

PRESETS = ("Wang-2011", "Song-2009")


class Densimeter:
    """A CO2 densimeter: the density (g/cm3) of CO2 from the splitting delta (cm-1) of its
    Fermi diad, over the range of delta it was calibrated on.

    Densimeter(name)              a published one: "Wang-2011" (Wang et al. 2011,
                                  Geochim. Cosmochim. Acta 75) or "Song-2009" (Song et al.
                                  2009, Acta Geologica Sinica), any case
    Densimeter.fit(standards, degree=2)
                                  a calibration of your own instrument

    Published densimeters disagree by 0.05 to 0.1 g/cm3 at one delta (Lamadrid et al. 2017,
    Chem. Geol. 450): each holds for the instrument and peak fitting it was made with, so a
    calibration of your own is the better choice. A densimeter goes to
    quardo.co2.density_from_raman and to quardo.inclusions(..., densimeter=...).

    name          the preset's name or the standards' name
    delta_range   (lowest, highest) delta of the calibration, cm-1
    published     True for a preset; source names it
    degree, centre, coefficients
                  of a calibration: rho = sum c_k (delta - centre)^k
    covariance    of the coefficients (an array), None without a residual degree of freedom
    residual_sd   the standards' scatter about the curve, g/cm3 (None likewise)
    standards     how many standards were fitted
    """

    def __init__(self, name):
        if isinstance(name, _quardo.DensimeterHandle):
            self._handle = name
            return
        if not isinstance(name, str):
            raise TypeError("a densimeter is named by a text (%s), not %r"
                            % (", ".join(PRESETS), type(name).__name__))
        self._handle = _quardo.preset_densimeter(name)

    @classmethod
    def fit(cls, standards, degree=2, name="standards"):
        """The least-squares polynomial of degree 1, 2 or 3 through standards.

        standards: a DataFrame (or a CSV file, or what pandas.DataFrame takes) with the
        columns delta and rho (g/cm3), or delta, T_C and P_bar: a gas cell, whose density is
        that of Span & Wagner (1996) at T_C and P_bar. Every standard must be usable, and
        there must be at least degree + 1 different deltas; ValueError names what is not.
        """
        from ._tables import _input_text

        if isinstance(degree, bool) or not isinstance(degree, (int, np.integer)):
            raise TypeError("degree must be 1, 2 or 3, not %r" % (degree,))
        if isinstance(standards, (str, os.PathLike)) and name == "standards":
            name = os.fspath(standards)
        text, _ = _input_text(standards, "standards")
        if isinstance(text, bytes):
            text = text.decode("utf-8", "replace")
        return cls(_quardo.calibrate_densimeter(text, str(name), int(degree)))

    @property
    def name(self):
        return self._handle.name

    @property
    def delta_range(self):
        return (self._handle.delta_min, self._handle.delta_max)

    @property
    def published(self):
        return self._handle.published

    @property
    def source(self):
        return self._handle.source or None

    @property
    def degree(self):
        return self._handle.degree

    @property
    def centre(self):
        return self._handle.centre

    @property
    def coefficients(self):
        c = self._handle.coefficients
        return np.array(c) if c else None

    @property
    def covariance(self):
        c = self._handle.covariance
        if not c:
            return None
        n = len(self._handle.coefficients)
        return np.array(c).reshape(n, n)

    @property
    def residual_sd(self):
        return self._handle.residual_sd

    @property
    def standards(self):
        return self._handle.standards

    def density(self, delta):
        """density_from_raman(delta, self)."""
        return density_from_raman(delta, self)

    def __repr__(self):
        low, high = self.delta_range
        if self.published:
            return "Densimeter(%r: %s, %.6g to %.6g cm-1)" % (self.name, self.source, low, high)
        return "Densimeter(%r: degree %d fitted to %d standards, %.6g to %.6g cm-1)" % (
            self.name, self.degree, self.standards, low, high)


def densimeter_of(densimeter):
    """A Densimeter from a Densimeter or a preset's name."""
    if isinstance(densimeter, Densimeter):
        return densimeter
    return Densimeter(densimeter)


def density_from_raman(delta, densimeter="Wang-2011"):
    """Density of CO2 from the splitting of its Fermi diad in a Raman spectrum, g/cm3.

delta: the splitting nu+ - nu- of the two bands near 1285 and 1388 cm-1, cm-1.
densimeter: a quardo.Densimeter or the name of a published one, "Wang-2011" (Wang et al.
2011, Geochim. Cosmochim. Acta 75, 102.853 to 105.191 cm-1) or "Song-2009" (Song et al.
2009, Acta Geologica Sinica; over the same densities). A densimeter holds for the instrument
it was made on; published ones disagree by 0.05 to 0.1 g/cm3 at one delta.

NaN outside the densimeter's range of delta. Arguments are numbers or array-likes of numbers
that numpy reads; the result is a numpy array of their shape, a numpy float for a number.
"""
    return _quardo.co2._density_from_raman(delta, densimeter_of(densimeter)._handle)
