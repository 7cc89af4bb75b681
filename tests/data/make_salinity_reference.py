#!/usr/bin/env python3
"""Writes the H2O-NaCl salinity reference tables used by the accuracy tests.

Run by hand with any Python 3:  python3 tests/data/make_salinity_reference.py

Both tables are the published equations evaluated on a denser grid than the papers print;
before writing, each equation must reproduce the values published from it (to the 0.01 wt%
printed):
  ice_salinity_bodnar1993.csv      final melting of ice, 0 to -21.2 C;
  halite_salinity_sterner1988.csv  dissolution of halite, 0.1 to 801 C.
The tests read only the CSV files; they never run this script.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def bodnar_1993(tm):
    """W (wt% NaCl) at the final melting of ice tm (C): Bodnar (1993), Geochim. Cosmochim.
    Acta 57, 683-684, W = 1.78 theta - 0.0442 theta^2 + 0.000557 theta^3, theta = -tm."""
    th = -tm
    return 1.78 * th - 0.0442 * th**2 + 0.000557 * th**3


def sterner_1988(t):
    """W (wt% NaCl) of the halite-saturated liquid at t (C): Sterner, Hall & Bodnar (1988),
    Geochim. Cosmochim. Acta 52, 989-1005, W = sum a_i psi^i with psi = t / 100."""
    a = (26.242, 0.4928, 1.42, -0.223, 0.04129, 6.295e-3, -1.967e-3, 1.1112e-4)
    psi = t / 100.0
    return sum(c * psi**i for i, c in enumerate(a))


# Values published from the equations: (t, W).
BODNAR_CHECK = [(-0.59, 1.03), (-3.05, 5.03), (-6.56, 9.93), (-11.89, 15.85), (-16.46, 19.81),
                (-19.18, 21.81), (-21.1, 23.11), (-0.1, 0.18), (-1, 1.74), (-5, 7.86),
                (-10, 13.94), (-12.5, 16.43), (-15, 18.63), (-20, 22.38), (-21.2, 23.18)]
STERNER_CHECK = [(0.1, 26.24), (25, 26.45), (100, 27.98), (200, 31.87), (300, 38.16),
                 (400, 47.44), (500, 59.76), (801, 99.80)]


def check(name, equation, points):
    for t, w in points:
        if abs(equation(t) - w) > 0.005 + 1e-9:
            sys.exit("check failed: %s(%g) = %.4f, published %.2f" % (name, t, equation(t), w))


def write(name, header, rows):
    with open(os.path.join(HERE, name), "w", encoding="ascii") as f:
        f.write("\n".join(header) + "\n")
        for t, w in rows:
            f.write("%s,%.4f\n" % (("%.2f" % t).rstrip("0").rstrip("."), w))


def main():
    check("Bodnar 1993", bodnar_1993, BODNAR_CHECK)
    check("Sterner 1988", sterner_1988, STERNER_CHECK)

    ice = [-0.5 * k for k in range(1, 43)] + [-21.2]
    write("ice_salinity_bodnar1993.csv", [
        "# H2O-NaCl, salinity from the final melting of ice.",
        "# Source: Bodnar (1993), Geochim. Cosmochim. Acta 57, 683-684:",
        "# W = 1.78 theta - 0.0442 theta^2 + 0.000557 theta^3, theta = -Tm, valid 0 to 23.3 wt%",
        "# (eutectic -21.2 C). Evaluated by tests/data/make_salinity_reference.py.",
        "# Units: Tm in C, W in wt% NaCl.",
        "Tm_C,W",
    ], [(t, bodnar_1993(t)) for t in ice])

    halite = [0.1] + [25.0 * k for k in range(1, 33)] + [801.0]
    write("halite_salinity_sterner1988.csv", [
        "# H2O-NaCl, salinity of the liquid saturated with halite (dissolution of halite).",
        "# Source: Sterner, Hall & Bodnar (1988), Geochim. Cosmochim. Acta 52, 989-1005:",
        "# W = 26.242 + 0.4928 psi + 1.42 psi^2 - 0.223 psi^3 + 0.04129 psi^4",
        "#     + 6.295e-3 psi^5 - 1.967e-3 psi^6 + 1.1112e-4 psi^7, psi = t / 100,",
        "# valid from 0.1 C (hydrohalite-halite peritectic) to 801 C (melting of NaCl).",
        "# Evaluated by tests/data/make_salinity_reference.py. Units: t in C, W in wt% NaCl.",
        "Tm_C,W",
    ], [(t, sterner_1988(t)) for t in halite])


if __name__ == "__main__":
    main()
