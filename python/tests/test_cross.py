"""quardo.cross is quardo-cross on DataFrames: for the same tables and options its table is
the program's CSV output, value for value, its rows left out those the program names on
standard error, and a command line the program refuses is a ValueError with its message."""

import io
import pathlib
import subprocess

import pandas as pd
import pytest

import quardo
from programs import EXAMPLES, program, run


@pytest.fixture(scope="module")
def tables(tmp_path_factory):
    """The isochore tables quardo-batch writes for the water and CO2 examples, as files a
    (water) and b (CO2) in one folder."""
    folder = tmp_path_factory.mktemp("cross")
    for name, mode in (("a", "h2o"), ("b", "co2")):
        subprocess.run([program("QUARDO_BATCH_PROGRAM"), mode, str(EXAMPLES / f"{mode}.csv"),
                        "--csv", str(folder / name)], check=True, capture_output=True)
    return folder


def read_table(path):
    # Every digit as written, so the module reads the numbers the program reads.
    return pd.read_csv(path, float_precision="round_trip", keep_default_na=False,
                       na_values=[""])


def cross_program(folder, names, args):
    done = subprocess.run([program("QUARDO_CROSS_PROGRAM")] + names + args, cwd=folder,
                          capture_output=True)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


OPTIONS = [
    ({}, []),
    ({"geotherm": 30}, ["--geotherm", "30"]),
    ({"geotherm": 25.5, "surface_t": 10, "hydrostatic": True},
     ["--geotherm", "25.5", "--surface-t", "10", "--hydrostatic"]),
    ({"geotherm": 40, "rock_density": 2.9}, ["--geotherm", "40", "--rock-density", "2.9"]),
    ({"at_t": 300}, ["--at-t", "300"]),
    ({"at_t": 300, "uncorrected": True}, ["--at-t", "300", "--uncorrected"]),
]


@pytest.mark.parametrize("options, args", OPTIONS, ids=[" ".join(a) or "pairs" for _, a in OPTIONS])
@pytest.mark.parametrize("inputs", [["a", "b"], ["a"]])
def test_crossings_are_the_programs_output(tables, options, args, inputs):
    status, out, err = cross_program(tables, inputs, args)
    frames = [read_table(tables / name) for name in inputs]
    result = quardo.cross(*frames, **options)
    assert (result.status, result.csv, result.errors) == (status, out, err)
    expected = pd.read_csv(io.StringIO(out), float_precision="round_trip")
    assert len(expected) > 0
    # Every number a float, even where the program's texts are whole numbers; true and false
    # booleans.
    numeric = [c for c in expected.columns if pd.api.types.is_numeric_dtype(expected[c])
               and not pd.api.types.is_bool_dtype(expected[c])]
    pd.testing.assert_frame_equal(result.table, expected.astype({c: float for c in numeric}),
                                  check_exact=True)
    # Unpacked as the table and the rows left out: none here.
    table, rejected = result
    assert table is result.table and rejected.empty


def test_files_are_read_as_the_program_reads_them(tables):
    status, out, err = cross_program(tables, ["a", "b"], [])
    result = quardo.cross(tables / "a", str(tables / "b"))
    assert (result.status, result.csv) == (status, out)


def test_crossings_of_the_modules_own_tables_are_those_of_the_programs_tables(tables):
    status, out, _ = cross_program(tables, ["a", "b"], ["--geotherm", "30"])
    water, _ = quardo.inclusions("h2o", EXAMPLES / "h2o.csv")
    co2, _ = quardo.inclusions("co2", EXAMPLES / "co2.csv")
    assert quardo.cross(water, co2, geotherm=30).csv == out


# Rows quardo-cross leaves out, each for its own reason, and one used row per isochore.
LEFT_OUT = """label,model,isochore,T_C,P_bar
A,M,liquid,100,10
A,M,liquid,200,1O
A,M,liquid,90,30
A,M,liquid,300,
A,M,liquid,400,60
B,M,liquid,100,70
B,M,liquid,400,-20
,M,liquid,x,1
"B,M,liquid,500,1
"""


def test_rows_left_out_are_those_the_program_names(tmp_path):
    (tmp_path / "a").write_text(LEFT_OUT)
    status, out, err = cross_program(tmp_path, ["a"], [])
    result = quardo.cross(tmp_path / "a")
    assert (result.status, result.csv, result.errors) == (status, out, err) and status == 2
    named = [line for line in err.splitlines() if line.startswith("a:")]
    assert len(named) == len(result.rejected) == 4
    for line, r in zip(named, result.rejected.itertuples()):
        where, _, rest = line.partition(": ")
        assert where == f"a:{r.line}"
        assert rest == (r.reason if pd.isna(r.column) else f"{_column_text(r.column)}: {r.reason}")
    # The row of a DataFrame left out is its index label.
    frame = pd.read_csv(io.StringIO(LEFT_OUT.split('"')[0]), dtype=str, keep_default_na=False)
    frame.index = [f"r{k}" for k in range(len(frame))]
    rejected = quardo.cross(frame).rejected
    assert list(rejected["row"]) == ["r1", "r2", "r7"]
    assert list(rejected["column"]) == ["P_bar", "T_C", "T_C"]


def _column_text(name):
    return {"label": "column 1 (label)", "T_C": "column 4 (T_C)", "P_bar": "column 5 (P_bar)"}[name]


ERRORS = [
    ({"geotherms": 30}, "unknown keyword geotherms; did you mean geotherm?"),
    ({"at_t": -300}, "option at_t: -300 is at or below absolute zero, -273.15 °C"),
    ({"geotherm": 30, "at_t": 300}, "geotherm and at_t cannot both be given"),
    ({"surface_t": 10}, "option surface_t needs geotherm"),
    ({"geotherm": "warm"}, "option geotherm: "),
    ({"csv": "out.csv"}, "option csv: the crossings come back"),
]


@pytest.mark.parametrize("options, message", ERRORS)
def test_options_the_program_refuses_are_value_errors_with_its_message(tables, options, message):
    with pytest.raises(ValueError) as raised:
        quardo.cross(read_table(tables / "a"), **options)
    assert str(raised.value).startswith(message)


def test_a_table_without_a_column_the_program_needs_is_a_value_error_naming_it():
    with pytest.raises(ValueError, match="P_bar"):
        quardo.cross(pd.DataFrame({"label": ["A"], "model": ["M"], "T_C": [100.0]}))
    with pytest.raises(ValueError, match="no header row"):
        quardo.cross(pd.DataFrame())


@pytest.mark.parametrize("option", quardo._quardo.cross_options(), ids=lambda o: o["keyword"])
def test_every_option_of_the_program_is_a_keyword_or_refused_with_a_reason(tables, option):
    keyword = option["keyword"]
    value = True if option["kind"] == "flag" else "-300"
    args = {} if keyword == "geotherm" else {"geotherm": 30}
    try:
        result = quardo.cross(read_table(tables / "a"), **{**args, keyword: value})
    except ValueError as e:
        # The program's reason names the keyword; the module's own is the one it gives.
        own = "option %s: %s" % (keyword, quardo._tables._CROSS_REFUSED.get(keyword))
        assert keyword in str(e) and "--" not in str(e), str(e)
        assert option["python"] == (str(e) != own), str(e)
        return
    # Flags are sound alone, except with one they exclude.
    assert option["python"] and option["kind"] == "flag", keyword
    assert result.status == 0


def test_the_warnings_and_the_unreached_geotherm_are_notes_and_valid_a_boolean():
    brines, _ = quardo.inclusions("hal", io.StringIO(
        "label,solid,Tm,TH\ncold,ice,-25,150\nQtz-1,ice,-3.5,185.2\n"))
    result = quardo.cross(brines, geotherm=30)
    warned = result.notes[result.notes["column"] == "Tm_C"]
    assert len(warned) == 1 and "H2O-NaCl eutectic" in warned.iloc[0]["reason"]
    assert warned.iloc[0]["line"] == 2
    assert result.rejected.empty
    assert result.table["valid"].dtype == bool
    # Every isochore either crosses the geotherm or is named in a note.
    unreached = result.notes[result.notes["reason"].str.contains("does not reach the geotherm")]
    crossed = set(zip(result.table.label, result.table.model))
    assert len(unreached) + len(crossed) == 4
