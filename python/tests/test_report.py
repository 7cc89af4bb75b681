"""quardo.report gives the interactive program's report file byte for byte, and refuses a
value as the batch does, naming the observation and the reason."""

import numpy as np
import pytest

import quardo
from programs import dialogue_report

# One inclusion of each mode and each branch of the modes' calculations, as typed.
INCLUSIONS = [
    ("h2o", {"label": "FI 1 TH150", "TH": "150"}),
    ("h2o", {"label": "Quarz 7 – Einschluss mit Rändern, überprüft", "TH": "312.5"}),
    ("h2o", {"label": "", "TH": "-50"}),
    ("co2", {"label": "TH20 LIQUID CO2", "TH": "20"}),
    ("co2", {"label": "near critical", "TH": "31.05"}),
    ("co2", {"label": "cold", "TH": "-50"}),
    ("hal", {"label": "ice inclusion", "solid": "ice", "Tm": "-10", "TH": "100"}),
    ("hal", {"label": "halite last", "solid": "nacl", "Tm": "250", "TH": "200"}),
    ("hal", {"label": "clathrate inclusion", "solid": "clat", "Tm": "5", "TH": "250"}),
    ("chm", {"label": "FI 1 GAS", "TH": "20", "phase": "gas", "TV": "25", "F": "0.99"}),
    ("chm", {"label": "FI 2 LIQUID", "TH": "20", "phase": "liquid", "TV": "25", "F": "0.3"}),
    ("chn", {"label": "FI 5 DENSE BRINE", "TH": "-10", "phase": "liquid", "TV": "20",
             "F": "0.22", "Tm": "0.5"}),
    ("chn", {"label": "FI 1 GAS NO CLATHRATE", "TH": "20", "phase": "gas", "TV": "25",
             "F": "0.99", "Tm": ""}),
]


@pytest.mark.parametrize("mode, o", INCLUSIONS, ids=[f"{m}-{o['label']}" for m, o in INCLUSIONS])
def test_report_is_the_interactive_programs_report_file(mode, o):
    assert quardo.report(mode, **o).encode() == dialogue_report(mode, o)


def test_numbers_are_read_as_the_texts_a_person_types():
    typed = dialogue_report("chn", {"label": "numbers", "TH": "20", "phase": "g", "TV": "25",
                                    "F": "0.99", "Tm": "-0.00001"})
    # Names in any case; Python and numpy numbers of either width; no exponent for 1e-05.
    given = quardo.report("chn", LABEL="numbers", th=20, Phase="g", TV=np.float32(25.0),
                          f=np.float64(0.99), Tm=-1e-05)
    assert given.encode() == typed
    assert quardo.report("h2o", label="x", TH=np.int64(150)) == quardo.report(
        "h2o", label="x", TH="150")
    assert quardo.report("h2o", label="x", TH=0.1 + 0.2) == quardo.report(
        "h2o", label="x", TH="0.30000000000000004")


REFUSED = [
    ("h2o", {"label": "a", "TH": "374.2"},
     "TH: 374.2 is above the critical temperature of water, 374.14 °C"),
    ("h2o", {"label": "a", "TH": 1e300}, "TH: "),
    ("h2o", {"label": "a", "TH": "1e2"},
     'TH: not a decimal number: "1e2" (write it without an exponent)'),
    ("h2o", {"label": "a"}, "TH: no value"),
    ("h2o", {"label": "a", "TH": float("nan")}, "TH: no value"),
    ("h2o", {"label": "two\nlines", "TH": "150"}, "label: a label cannot hold a line break"),
    ("hal", {"label": "a", "solid": "salt", "Tm": "-5", "TH": "150"},
     'solid: must be ice, nacl, clat, halite or clathrate, not "salt"'),
    ("chn", {"label": "a", "TH": "20", "phase": "l", "TV": "25", "F": "0.5", "Tm": "12"},
     "Tm: the clathrate melting temperature 12 does not lie between -29.361 and 10 °C"),
    ("h2o", {"label": "a", "T": "150"}, "T: not an observation of mode h2o (label, TH, phase)"),
    ("nacl", {}, 'no mode "nacl"; the modes are h2o, co2, hal, chn, chm'),
    (None, {}, "no mode None; the modes are"),
]


@pytest.mark.parametrize("mode, o, message", REFUSED)
def test_a_refused_value_raises_value_error_naming_it(mode, o, message):
    with pytest.raises(ValueError) as raised:
        quardo.report(mode, **o)
    assert str(raised.value).startswith(message)


@pytest.mark.parametrize("value", [[150], {"x": 1}, True, b"150", 1 + 2j])
def test_a_value_that_is_neither_text_nor_number_is_a_type_error(value):
    with pytest.raises(TypeError, match="text or a number"):
        quardo.report("h2o", label="a", TH=value)


def test_the_help_names_every_mode_with_its_observations():
    # Built from the programs' list of modes, so a mode's words reach help() as they are.
    for code, system, columns, _, help in quardo._quardo.modes():
        for doc in (quardo.report.__doc__, quardo.inclusions.__doc__):
            assert '"%s"' % code in doc
        flat = " ".join(quardo.report.__doc__.split())
        assert "%s (%s): %s" % (code, system, columns[0][0]) in flat
        assert " ".join(help.split()) in flat


@pytest.mark.parametrize("mode, o, code, column", [
    ("hal", {"label": "cold", "solid": "ice", "Tm": "-25", "TH": "150"}, "ice_below_eutectic",
     "Tm"),
    ("h2o", {"label": "A", "TH": "-66"}, "below_water_triple_point", "TH"),
    ("chn", {"label": "X", "TH": "-60", "phase": "l", "TV": "25", "F": "0.3", "Tm": "5"},
     "below_co2_triple_point", "TH"),
])
def test_an_observation_that_cannot_be_warns_and_the_report_stays_the_programs(mode, o, code,
                                                                              column):
    with pytest.warns(quardo.ObservationWarning) as warned:
        text = quardo.report(mode, **o)
    assert text.encode() == dialogue_report(mode, o)
    assert len(warned) == 1
    w = warned[0].message
    assert (w.code, w.label, w.column) == (code, o["label"], column)
    assert str(w) == f'inclusion "{o["label"]}", {column}: {w.reason}'


def test_a_refused_value_warns_of_what_it_shows_before_the_value_error():
    with pytest.warns(quardo.ObservationWarning, match="above 0 °C") as warned:
        with pytest.raises(ValueError, match="gives no salinity"):
            quardo.report("hal", label="warm", solid="ice", Tm=5, TH=150)
    assert warned[0].message.code == "ice_above_zero"


def test_a_possible_observation_gives_no_warning():
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        quardo.report("hal", label="Qtz-1", solid="ice", Tm=-3.5, TH=185.2)
