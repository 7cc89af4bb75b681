#!/usr/bin/python3
"""Writes the IAPWS-95 water reference tables used by the accuracy tests.

Run by hand with Debian's python3 and its python3-iapws package (class IAPWS95, which
reproduces the verification tables of the IAPWS-95 release, R6-95(2018), Tables 7 and 8):

    apt-get install -y python3-iapws
    /usr/bin/python3 tests/data/make_water_reference.py

It writes, beside itself,
  water_saturation_iapws95.csv  liquid-vapour saturation from 25 to 370 C every 5 C;
  water_isochores_iapws95.csv   pressures at 0.9, 0.8 and 0.7 g/cm3 from the liquid
                                homogenization temperature to 600 C,
after checking the library against published IAPWS-95 values. The tests read only the CSV
files; they never run this script.
"""

import os
import sys

import iapws
from iapws import IAPWS95

HERE = os.path.dirname(os.path.abspath(__file__))
KELVIN = 273.15

SOURCE = [
    "Source: IAPWS-95, Wagner & Pruss (2002), J. Phys. Chem. Ref. Data 31, 387-535;",
    "IAPWS R6-95(2018). Evaluated with python3-iapws %s (class IAPWS95) by" % iapws.__version__,
    "tests/data/make_water_reference.py. Units: t in C (T = t + 273.15 K), p in bar,",
    "densities in g/cm3.",
]

# Published IAPWS-95 values (liquid-vapour saturation and isochores) that the library must
# reproduce before any table is written: t, p_sat, rho', rho''.
SATURATION_CHECK = [
    (25, 0.0316993, 0.997003, 2.30748e-5),
    (50, 0.123519, 0.987996, 8.31468e-5),
    (100, 1.01418, 0.958349, 5.98170e-4),
    (150, 4.76165, 0.917008, 2.54808e-3),
    (200, 15.5493, 0.864658, 7.86099e-3),
    (250, 39.7617, 0.798894, 0.0199668),
    (300, 85.8790, 0.712136, 0.0461678),
    (350, 165.294, 0.574707, 0.113606),
    (370, 210.436, 0.451426, 0.201839),
]
# rho, Th, p(Th), then (t, p) along the isochore.
ISOCHORE_CHECK = [
    (0.9, 167.493, 7.4532, [(200, 551.94), (300, 2305.11), (400, 4081.61), (500, 5821.65),
                            (600, 7503.28)]),
    (0.8, 249.254, 39.263, [(300, 727.89), (400, 2105.90), (500, 3472.20), (600, 4803.00)]),
    (0.7, 305.761, 93.070, [(400, 1049.59), (500, 2085.80), (600, 3110.21)]),
]


def saturation(t):
    """p_sat (bar), rho' and rho'' (g/cm3) at t (C)."""
    liquid = IAPWS95(T=t + KELVIN, x=0)
    vapour = IAPWS95(T=t + KELVIN, x=1)
    return liquid.P * 10.0, liquid.rho / 1000.0, vapour.rho / 1000.0


def pressure(t, rho):
    """p (bar) of the one-phase fluid at t (C) and rho (g/cm3)."""
    return IAPWS95(T=t + KELVIN, rho=rho * 1000.0).P * 10.0


def homogenization(rho):
    """Liquid homogenization temperature (C) of density rho: rho'(Th) = rho, by bisection."""
    lo, hi = 0.01, 373.9
    while hi - lo > 1e-9:
        mid = 0.5 * (lo + hi)
        if saturation(mid)[1] > rho:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def close(value, published, what):
    digits = "%g" % published
    # Half a unit in the last published digit, taken relative to be safe for any exponent.
    tolerance = 6e-6 * abs(published) if "e" in digits else 0.5 * 10.0 ** -decimals(digits)
    if abs(value - published) > tolerance:
        sys.exit("check failed: %s = %.9g, published %s" % (what, value, digits))


def decimals(text):
    return len(text.split(".")[1]) if "." in text else 0


def check():
    for t, p, rl, rv in SATURATION_CHECK:
        got = saturation(t)
        close(got[0], p, "p_sat(%g C)" % t)
        close(got[1], rl, "rho'(%g C)" % t)
        close(got[2], rv, "rho''(%g C)" % t)
    for rho, th, pth, points in ISOCHORE_CHECK:
        got_th = homogenization(rho)
        close(got_th, th, "Th(%g)" % rho)
        close(saturation(got_th)[0], pth, "p(Th(%g))" % rho)
        for t, p in points:
            close(pressure(t, rho), p, "p(%g C, %g)" % (t, rho))


def write(name, lines):
    with open(os.path.join(HERE, name), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    check()

    lines = ["# Water, liquid-vapour saturation."] + ["# " + s for s in SOURCE]
    lines.append("t_C,p_bar,rho_liquid,rho_vapour")
    for t in range(25, 371, 5):
        p, rl, rv = saturation(t)
        lines.append("%d,%.7g,%.7g,%.7g" % (t, p, rl, rv))
    write("water_saturation_iapws95.csv", lines)

    lines = ["# Water isochores: the first row of each density is its liquid homogenization"]
    lines.append("# temperature Th, where rho'(Th) = rho and p = p_sat(Th); then every 25 C to 600 C.")
    lines += ["# " + s for s in SOURCE]
    lines.append("rho,t_C,p_bar")
    for rho in (0.9, 0.8, 0.7):
        th = homogenization(rho)
        lines.append("%.1f,%.4f,%.7g" % (rho, th, saturation(th)[0]))
        t = 25 * (int(th) // 25 + 1)
        while t <= 600:
            lines.append("%.1f,%d,%.7g" % (rho, t, pressure(t, rho)))
            t += 25
    write("water_isochores_iapws95.csv", lines)


if __name__ == "__main__":
    main()
