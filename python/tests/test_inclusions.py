"""quardo.inclusions is quardo-batch on DataFrames: for the same rows and options its table
is the program's CSV output, value for value and with the types a reader expects, the rows
it leaves out are those the program names on standard error, and a command line or input
the program refuses is a ValueError with the program's message. No input, however odd,
brings the interpreter down."""

import io
import random

import numpy as np
import pandas as pd
import pytest

import quardo
from programs import EXAMPLES, run

MODES = ["h2o", "co2", "hal", "chn", "chm"]


def batch(mode, text, *args):
    """quardo-batch on the text as standard input: (status, table, standard error)."""
    return run("QUARDO_BATCH_PROGRAM", [mode, "-", "--csv", "-"] + list(args), text.encode())


def read_program_table(csv):
    """The program's table read independently of the module: every digit as written."""
    frame = pd.read_csv(io.StringIO(csv), float_precision="round_trip", keep_default_na=False,
                        na_values=[""])
    numeric = [c for c in frame.columns if pd.api.types.is_numeric_dtype(frame[c])
               and not pd.api.types.is_bool_dtype(frame[c])]
    return frame.astype({c: float for c in numeric})


# The host and the draws of the modern isochores, with a seed of their own.
INTERPRETED = {"models": "modern", "host": "quartz", "sd_th": 0.5, "draws": 200, "seed": 3}
# An H2O-CO2 inclusion's own observations drawn: TV, F and TH_total.
CARBONIC = {"models": "Duan-Zhang-2006", "host": "calcite", "sd_tv": 1, "sd_f": 0.02,
            "sd_thtot": 2, "draws": 200, "seed": 3}
CASES = ([(mode, {"models": "classic"}) for mode in MODES]
         + [(mode, {"models": "all"}) for mode in ("h2o", "co2", "hal", "chm")]
         + [(mode, INTERPRETED) for mode in ("h2o", "hal", "chm")] + [("chm", CARBONIC)])


def command_line(options):
    """The program's options for the module's keywords, written out by hand."""
    args = []
    for name, value in options.items():
        args += ["--model" if name == "models" else "--" + name.replace("_", "-"), str(value)]
    return args


@pytest.mark.parametrize("mode, options", CASES,
                         ids=[f"{m}-{' '.join(map(str, o.values()))}" for m, o in CASES])
def test_the_table_is_the_programs_table_for_each_example(mode, options):
    text = (EXAMPLES / f"{mode}.csv").read_text()
    status, out, err = batch(mode, text, *command_line(options))
    # The example as a user reads it into pandas, with pandas' own reading of the numbers.
    result = quardo.inclusions(mode, pd.read_csv(io.StringIO(text)), **options)
    assert (result.status, result.csv, result.errors) == (status, out, err)
    expected = read_program_table(out)
    assert len(expected) > 10
    pd.testing.assert_frame_equal(result.table, expected, check_exact=True)
    assert result.table["valid"].dtype == bool
    assert result.table["label"].dtype == object
    # The file itself, read as the program reads it, gives the same.
    assert quardo.inclusions(mode, EXAMPLES / f"{mode}.csv", **options).csv == out


def test_the_options_reach_the_program_as_its_command_line():
    text = (EXAMPLES / "h2o.csv").read_text()
    status, out, err = batch("h2o", text, "--model", "IAPWS-95,KKHM-1969", "--tstep", "12.5",
                             "--tmax", "400", "--jobs", "2")
    result = quardo.inclusions("h2o", pd.read_csv(io.StringIO(text)),
                               models=["IAPWS-95", "KKHM-1969"], tstep=12.5, tmax=400, jobs=2)
    assert (result.status, result.csv, result.errors) == (status, out, err)
    iapws = result.table[result.table.model == "IAPWS-95"]["T_C"].to_numpy()
    assert iapws.max() == 400.0 and 12.5 in np.diff(iapws)


def test_numbers_of_a_frame_reach_the_program_with_every_digit():
    # 0.1 + 0.2 and 1e-05 as a spreadsheet would hold them: 0.30000000000000004, 0.00001.
    frame = pd.DataFrame({"label": ["a", "b"], "TH": [150 + 0.1 + 0.2, 100.00001]})
    typed = "label,TH\na,150.30000000000001\nb,100.00001\n"
    assert quardo.inclusions("h2o", frame).csv == batch("h2o", typed)[1]


def test_numbers_of_a_frame_reach_the_modern_models_in_double_precision():
    # TH 373.9, not its single-precision value 373.899994: the IAPWS-95 liquid of the table is
    # the saturated liquid at 373.9 C, to the last digit.
    table = quardo.inclusions("h2o", pd.DataFrame({"label": ["a"], "TH": [373.9]}),
                              models="IAPWS-95", tmax=380).table
    liquid = table[table.isochore == "liquid"]
    assert liquid.rho_gcm3.iloc[0] == quardo.water.saturation(373.9).rho_liquid


# Rows the batch leaves out or notes, each for its own reason.
BAD_ROWS = """label,solid,Tm,TH
A,ice,-3.5,185.2
B,salt,-1,150
C,ice,x,150
D,nacl,212,165
E,ice,-1,2000,extra
F,ice,5,150
"G,ice,-1,2
"""


def test_rows_left_out_are_those_the_program_names():
    status, out, err = batch("hal", BAD_ROWS, "--model", "all")
    result = quardo.inclusions("hal", io.StringIO(BAD_ROWS), models="all")
    assert (result.status, result.csv, result.errors) == (status, out, err) and status == 2
    named = [line[len("(standard input):"):] for line in err.splitlines()
             if line.startswith("(standard input):")]
    given = pd.concat([result.rejected, result.notes])
    # D's halite dissolves above its TH and F's ice melts above 0 °C: a warning each, among the
    # notes, beside D's note of the Driesner model and F's refusal.
    assert len(named) == len(given) == 8 and len(result.notes) == 3
    unmatched = list(named)
    for r in given.itertuples():
        same = [m for m in unmatched if int(m.partition(": ")[0]) == r.line
                and m.endswith(r.reason) and (pd.isna(r.column) or f"({r.column})" in m)]
        assert same, r
        unmatched.remove(same[0])
    assert list(result.rejected["row"]) == [1, 2, 4, 5, 6]
    assert list(result.rejected["column"]) == ["solid", "Tm", None, "Tm", None]
    assert list(result.notes["column"]) == ["Tm", "Tm", "Tm"]
    assert list(result.notes["warning"].fillna("")) == [
        "halite_after_homogenization", "", "ice_above_zero"]
    assert list(result.notes["used"]) == [True, True, False]


def test_a_rejected_row_of_a_frame_is_named_by_its_index_label():
    rows = [line for line in BAD_ROWS.split('"')[0].splitlines() if "extra" not in line]
    frame = pd.read_csv(io.StringIO("\n".join(rows)), dtype=str, keep_default_na=False)
    frame.index = [f"inclusion {k}" for k in range(len(frame))]
    rejected = quardo.inclusions("hal", frame).rejected
    assert list(rejected["row"]) == ["inclusion 1", "inclusion 2", "inclusion 4"]


def test_a_model_that_refuses_a_used_row_is_named_with_the_row():
    text = "label,TH\nnear critical,374.0\nplain,150\n"
    status, out, err = batch("h2o", text, "--model", "all")
    result = quardo.inclusions("h2o", io.StringIO(text), models="all")
    assert (result.status, result.errors) == (status, err) and status == 2
    assert list(result.rejected["used"]) == [True]
    assert list(result.rejected["column"]) == ["TH"]
    assert "no IAPWS-95 isochore" in result.rejected["reason"][0]
    assert set(result.table["label"]) == {"near critical", "plain"}



def test_columns_are_typed_as_the_programs_list_of_columns_says():
    # Labels that look like numbers stay the texts they are, in the table and in the
    # crossings of two tables; the numbers, the booleans and the counts as floats and bools.
    text = "label,TH\n007,150\n1e3,200\n"
    result = quardo.inclusions("h2o", io.StringIO(text), models="modern", sd_th=0.5, draws=20)
    table = result.table
    assert table["label"].dtype == object and set(table["label"]) == {"007", "1e3"}
    assert table["model"].dtype == object and table["isochore"].dtype == object
    assert table["valid"].dtype == bool
    for name in ("T_C", "P_bar", "rho_gcm3", "TH_C", "Ph_bar", "P_p50", "draws_out"):
        assert table[name].dtype == "float64", name
    kinds = {name: kind for name, kind, _ in quardo._quardo.columns()[0]}
    assert all(kinds[name] in ("text", "number", "boolean", "count") for name in table.columns)
    co2 = quardo.inclusions("co2", io.StringIO("label,TH\n12,20\n")).table
    crossings = quardo.cross(table, co2).table
    assert set(crossings["label_a"]) == {"007", "1e3"} and set(crossings["label_b"]) == {"12"}
    assert crossings["T_p05"].dtype == "float64"


def test_a_row_without_a_total_homogenization_gets_no_duan_zhang_isochore():
    # A frame's missing value is an empty field: the classic models still take the row.
    frame = pd.DataFrame({"label": ["none", "given"], "TH": [20.0, 20.0], "phase": ["l", "l"],
                          "TV": [25.0, 25.0], "F": [0.3, 0.3], "TH_total": [np.nan, 300.0]})
    result = quardo.inclusions("chm", frame, models="all", tstep=100)
    assert result.status == 2
    assert list(result.rejected["row"]) == [0] and list(result.rejected["used"]) == [True]
    assert list(result.rejected["column"]) == ["TH_total"]
    assert result.rejected["reason"][0].startswith("no Duan-Zhang-2006 isochore: no TH_total")
    modern = result.table[result.table.model == "Duan-Zhang-2006"]
    assert set(modern["label"]) == {"given"} and modern["T_C"].iloc[0] == 300.0
    assert set(result.table[result.table.model == "MRK"]["label"]) == {"none", "given"}


ERRORS = [
    (lambda: quardo.inclusions("nacl", pd.DataFrame({"label": ["a"]})),
     'no mode "nacl"; the modes are h2o, co2, hal, chn, chm'),
    (lambda: quardo.inclusions("h2o", pd.DataFrame({"label": ["a"], "TX": [1.0]})),
     'the header has no column "TH"; mode h2o reads the columns label, TH, phase'),
    (lambda: quardo.inclusions("h2o", io.StringIO("label,TH,th\na,1,2\n")),
     'column 3: the header names "th" a second time'),
    (lambda: quardo.inclusions("hal", pd.DataFrame(), models="foo"),
     'mode hal has no model "foo": its models are Potter-Brown-1977, Bowers-Helgeson-1983 and '
     'Driesner, or classic, modern or all'),
    (lambda: quardo.inclusions("chn", pd.DataFrame(), models="modern"), "mode chn has no modern model"),
    (lambda: quardo.inclusions("h2o", pd.DataFrame(), tstep=0.001),
     "option tstep: 0.001 is not at least 0.01 °C, the table's resolution"),
    (lambda: quardo.inclusions("h2o", pd.DataFrame(), foo=2), "unknown keyword foo"),
    (lambda: quardo.inclusions("h2o", pd.DataFrame(), host="quartz"),
     'option host works on the isochores of the modern models: give models="modern" (or "all")'),
    (lambda: quardo.inclusions("h2o", pd.DataFrame(), csv="out.csv"), "option csv: "),
    (lambda: quardo.inclusions("h2o", pd.DataFrame(), plot="p.svg"), "option plot: "),
    (lambda: quardo.inclusions("h2o", pd.DataFrame({"label": ["a"]})), 'no column "TH"'),
]


@pytest.mark.parametrize("call, message", ERRORS)
def test_what_the_program_refuses_is_a_value_error_with_its_message(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert message in str(raised.value)


def test_a_bad_option_is_refused_with_the_programs_reason_naming_the_keyword():
    _, _, err = batch("h2o", "", "--tstep", "0.001")
    with pytest.raises(ValueError) as raised:
        quardo.inclusions("h2o", pd.DataFrame(), tstep=0.001)
    words = str(raised.value)
    assert words.startswith("option tstep: ") and "--" not in words
    assert "quardo-batch: option --tstep: " + words[len("option tstep: "):] in err


def random_text(rng, n):
    pieces = ["label", "TH", "phase", ",", ";", "\t", '"', "\n", "\r\n", "-", ".", "1", "374",
              "liquid", "ice", "nacl", "clat", "1e5", "\x00", "\xff", "é", " ", "9" * 50]
    return "".join(rng.choice(pieces) for _ in range(n))


@pytest.mark.parametrize("seed", range(40))
def test_odd_inputs_give_a_result_or_a_value_error(seed):
    rng = random.Random(seed)
    mode = rng.choice(MODES)
    header = ",".join(name for name, _ in quardo._tables._MODES[mode][1])
    text = header + "\n" + random_text(rng, rng.randrange(1, 400))
    for table in (io.StringIO(text), io.BytesIO(text.encode("utf-8", "surrogatepass")),
                  pd.DataFrame({"label": [random_text(rng, 5)], "TH": [rng.random() * 1e6]})):
        try:
            result = quardo.inclusions(mode, table, models="all" if mode in MODES[:3] else "classic")
        except ValueError:
            continue
        assert result.status in (0, 2)
        assert len(result.rejected) + len(result.notes) >= 0


BATCH_OPTIONS = quardo._quardo.batch_options()


# Those of the Raman splittings act on co2 rows with a densimeter alone; the program's own
# tests give them their defaults.
@pytest.mark.parametrize("option", [o for o in BATCH_OPTIONS
                                    if o["python"] and o["default"] and o["group"] != "raman"],
                         ids=lambda o: o["keyword"])
def test_a_keyword_given_its_default_changes_nothing(option):
    text = (EXAMPLES / "h2o.csv").read_text()
    extra = {} if option["keyword"] == "models" else {"models": "all", "sd_th": 0.5, "draws": 20}
    plain = quardo.inclusions("h2o", io.StringIO(text), **extra)
    given = quardo.inclusions("h2o", io.StringIO(text), **{**extra, option["keyword"]: option["default"]})
    assert (given.csv, given.errors) == (plain.csv, plain.errors)


@pytest.mark.parametrize("option", BATCH_OPTIONS, ids=lambda o: o["keyword"])
def test_every_option_is_a_keyword_or_refused_with_a_reason(option):
    # A keyword the module takes reaches the program as its option, and the program's own
    # message names the option; one the module leaves to the program is refused by name.
    keyword = option["keyword"]
    if keyword == "models":
        return
    value = True if option["kind"] == "flag" else "x"
    with pytest.raises(ValueError) as raised:
        quardo.inclusions("h2o", pd.DataFrame({"label": ["a"], "TH": [150]}), models="all",
                          **{keyword: value})
    if keyword == "at_t":
        # The summary's alone.
        assert str(raised.value).startswith("option at_t: quardo.summary")
        assert keyword in quardo.summary.__doc__
    elif option["python"]:
        # The program's message names the option by its keyword, as the module's own (a
        # densimeter's file that cannot be read) does.
        assert keyword in str(raised.value) and option["name"] not in str(raised.value)
        assert keyword in quardo.inclusions.__doc__
    else:
        assert str(raised.value) == "option %s: %s" % (keyword, quardo._tables._BATCH_REFUSED[keyword])


# Observations that cannot be, one of each check: (mode, the row, the warning's code, its
# column, a phrase of its physics).
WARNED = [
    ("hal", "label,solid,Tm,TH\ncold,ice,-25,150\n", "ice_below_eutectic", "Tm",
     "below the H2O-NaCl eutectic, -21.2 °C"),
    ("hal", "label,solid,Tm,TH\nB,ice,-10,-15\n", "ice_after_homogenization", "TH",
     "below the final melting of ice at -10 °C"),
    ("hal", "label,solid,Tm,TH\nC,nacl,300,200\n", "halite_after_homogenization", "Tm",
     "halite-saturated at TH"),
    ("h2o", "label,TH\nA,-66\n", "below_water_triple_point", "TH",
     "triple point of water, 0.01 °C"),
    ("co2", "label,TH\nG,-60\n", "below_co2_triple_point", "TH",
     "triple point of CO2, -56.558 °C"),
]


@pytest.mark.parametrize("mode, text, code, column, phrase", WARNED,
                         ids=[w[2] for w in WARNED])
def test_an_observation_that_cannot_be_is_a_note_with_its_warning_and_leaves_no_row_out(
        mode, text, code, column, phrase):
    status, out, err = batch(mode, text)
    result = quardo.inclusions(mode, io.StringIO(text))
    assert (result.status, result.csv, result.errors) == (status, out, err) and status == 0
    assert result.rejected.empty and not result.table.empty
    warned = result.notes[result.notes["warning"] == code]
    assert len(warned) == 1
    note = warned.iloc[0]
    assert (note["row"], note["line"], note["column"], note["used"]) == (0, 2, column, True)
    assert phrase in note["reason"]
    # The note's reason is the program's line without its place and inclusion.
    assert any(line.endswith(f"({column}): " + note["reason"]) for line in err.splitlines())


def test_a_modern_model_refuses_an_inclusion_below_the_eutectic_with_the_physics():
    result = quardo.inclusions("hal", io.StringIO("label,solid,Tm,TH\ncold,ice,-25,150\n"),
                               models="all")
    assert result.status == 2
    assert list(result.notes["warning"]) == ["ice_below_eutectic"]
    refusal = result.rejected.iloc[0]
    assert refusal["used"] and refusal["column"] == "Tm"
    assert refusal["reason"] == "-25: no Driesner isochore: " + result.notes.iloc[0]["reason"]
    assert set(result.table["model"]) == {"Potter-Brown-1977", "Bowers-Helgeson-1983"}


def test_the_classic_rows_below_a_triple_point_are_all_invalid():
    table = quardo.inclusions("h2o", pd.DataFrame({"label": ["a", "b"], "TH": [-66, 150]})).table
    # Below the triple point none; at 150 °C each equation by its own range.
    assert not table[table.label == "a"].valid.any()
    assert table[table.label == "b"].valid.any()
