"""quardo: fluid-inclusion calculations from Python.

Fluid properties over numpy arrays, computed in C++ by the same equations as the quardo
programs:

    quardo.water.saturation(T_C)             IAPWS-95
    quardo.water.density(T_C, P_bar, phase=None)
    quardo.co2.saturation(T_C)               Span & Wagner (1996)
    quardo.co2.density(T_C, P_bar, phase=None)
    quardo.co2.density_from_raman(delta, densimeter="Wang-2011")
                                             a Raman densimeter, quardo.Densimeter
    quardo.h2o_nacl.salinity_ice(Tm_C)       Bodnar (1993)
    quardo.h2o_nacl.density(T_C, P_bar, W)   Driesner (2007)
    quardo.h2o_co2.pressure(T_C, V_cm3mol, XCO2)
    quardo.h2o_co2.volume(T_C, P_bar, XCO2)  Duan & Zhang (2006)

Inclusions, by the same code as the programs quardo, quardo-batch and quardo-cross:

    quardo.inclusions(mode, table, models="classic", **options)
                                             quardo-batch on a DataFrame
    quardo.summary(mode, table, models="classic", **options)
                                             its summary: a line per inclusion and model
    quardo.report(mode, **observations)      the classic report of one inclusion
    quardo.cross(a, b=None, **options)       quardo-cross on DataFrames

Temperatures in C, pressures in bar (the tables in other units with pressure_unit= and
temperature_unit=), densities in g/cm3, molar volumes in cm3/mol,
salinities in mass % NaCl, XCO2 the mole fraction of CO2; NaN where a state lies outside
its model. The saturation functions return a named tuple Saturation(p_bar, rho_liquid,
rho_vapour) of arrays; Saturation._asdict() gives the dict that pandas.DataFrame takes.
"""

import sys

from . import _quardo
from ._quardo import Saturation, co2, h2o_co2, h2o_nacl, water
from ._raman import Densimeter, density_from_raman
from ._tables import ObservationWarning, Result, cross, inclusions, report, summary

__version__ = _quardo.__version__
__all__ = ["Densimeter", "ObservationWarning", "Result", "Saturation", "co2", "cross",
           "h2o_co2", "h2o_nacl", "inclusions", "report", "summary", "water"]

co2.density_from_raman = density_from_raman

# The compiled submodules under their public names, importable as quardo.water and so on.
for _name in ("water", "co2", "h2o_nacl", "h2o_co2"):
    _module = getattr(_quardo, _name)
    _module.__name__ = __name__ + "." + _name
    sys.modules[_module.__name__] = _module
del _name, _module, density_from_raman
