"""quardo.summary is quardo-batch --summary on DataFrames: the same lines and values as the
program writes, a line per row and model whose values are those of the first line of its
isochore in quardo.inclusions' table, the table's own columns with their values and types,
its index, the warnings of its rows, and the units of pressure_unit= and temperature_unit=."""

import csv
import io

import numpy as np
import pandas as pd
import pytest

import quardo
from programs import EXAMPLES, run

HAL = pd.DataFrame({
    "label": ["Qtz-1, core", 'say "hi"', "石英 🧪", "bad"],
    "solid": ["ice", "ice", "nacl", "ice"],
    "Tm": [-3.5, -10.4, 212.0, np.nan],
    "TH": [185.2, 236.5, 165.0, 200.0],
    "sample": pd.Categorical(["s1", "s2", "s1", "s3"]),
    "taken": pd.to_datetime(["2024-05-01", "2024-05-02", "2024-05-03", "2024-05-04"]),
}, index=pd.Index([10, 20, 20, 30], name="specimen"))


def program_summary(mode, text, *args):
    status, out, err = run("QUARDO_BATCH_PROGRAM", [mode, "-", "--summary", "-"] + list(args),
                           text.encode())
    return status, out


@pytest.mark.parametrize("mode", ["h2o", "co2", "hal", "chm", "chn"])
def test_the_summary_is_the_programs_for_each_example(mode):
    text = (EXAMPLES / f"{mode}.csv").read_text()
    models = "classic" if mode == "chn" else "all"
    status, out = program_summary(mode, text, "--model", models, "--at-t", "300")
    frame = quardo.summary(mode, io.StringIO(text), models=models, at_t=300)
    records = list(csv.reader(io.StringIO(out)))
    assert list(frame.columns) == records[0]
    assert len(frame) == len(records) - 1
    for k, name in enumerate(records[0]):
        for value, field in zip(frame.iloc[:, k], (r[k] for r in records[1:])):
            if isinstance(value, (float, np.floating)) and not isinstance(value, bool):
                assert (np.isnan(value) and field == "") or value == float(field), name
            elif value is pd.NA:
                assert field == "", name
            else:
                assert str(value).lower() == field.lower(), name


def test_each_line_holds_the_first_table_line_of_its_isochore():
    options = {"models": "all", "host": "quartz", "sd_th": 0.5, "draws": 20}
    table = quardo.inclusions("hal", HAL, **options).table
    summary = quardo.summary("hal", HAL, **options)
    shared = ["W_wtpct", "X_NaCl", "m_molkg", "TH_C", "Ph_bar", "rho_gcm3", "V_cm3mol", "W_p05",
              "W_p95"]
    used = summary[summary["refused"] == ""]
    assert len(used) == 8  # 3 models for two rows, 2 for the halite row, none for the bad one
    for _, line in used.iterrows():
        first = table[(table["row"] == line["row"]) & (table["model"] == line["model"])
                      & (table["isochore"] == line["isochore"])].iloc[0]
        for name in shared:
            assert (line[name] == first[name]) or (np.isnan(line[name]) and np.isnan(first[name]))


def test_the_tables_own_columns_index_and_types_are_kept():
    summary = quardo.summary("hal", HAL, models="all")
    # Each row once per model, in order, under its own index label; the bad row too.
    assert list(summary.index) == [10] * 3 + [20] * 6 + [30] * 3
    assert summary.index.name == "specimen"
    assert list(summary.columns[:7]) == ["row"] + list(HAL.columns)
    for name in HAL.columns:
        assert summary[name].dtype == HAL[name].dtype, name
    assert list(summary["label"].unique()) == list(HAL["label"])
    assert summary["taken"].iloc[3] == pd.Timestamp("2024-05-02")
    bad = summary[summary["label"] == "bad"]
    assert list(bad["model"]) == ["Potter-Brown-1977", "Bowers-Helgeson-1983", "Driesner"]
    assert bad["refused"].str.startswith("column 3 (Tm): ").all()
    assert bad["Ph_bar"].isna().all()
    note = summary[(summary["label"] == "石英 🧪") & (summary["model"] == "Driesner")]
    assert note["refused"].iloc[0].startswith("note: column 3 (Tm): 212.0: no Driesner isochore")
    # From a file the columns are its texts, as written.
    text = "label,TH,notes\nA,150,\"a, b\"\nB,200,007\n"
    from_file = quardo.summary("h2o", io.StringIO(text))
    assert list(from_file.index) == [0] * 4 + [1] * 4
    assert list(from_file["notes"].unique()) == ["a, b", "007"]
    assert list(from_file["TH"].unique()) == ["150", "200"]


def test_units_rename_the_columns_and_convert_exactly():
    bar = quardo.summary("hal", HAL, models="Driesner", at_t=350)
    mpa = quardo.summary("hal", HAL, models="Driesner", at_t=350, pressure_unit="MPa",
                         temperature_unit="K")
    assert {"Ph_MPa", "TH_K", "P_at_T_MPa", "dPdT_MPa_per_K"} <= set(mpa.columns)
    assert "Ph_bar" not in mpa.columns
    ok = bar["refused"] == ""
    for a, b in [("Ph_bar", "Ph_MPa"), ("P_at_T_bar", "P_at_T_MPa")]:
        np.testing.assert_allclose(mpa[b][ok] * 10, bar[a][ok], rtol=1e-15)
    np.testing.assert_allclose(mpa["TH_K"][ok] - 273.15, bar["TH_C"][ok], rtol=0, atol=1e-12)
    assert mpa["valid_at_T"].dtype == "boolean"
    # quardo.inclusions and quardo.cross take the same keywords; a table in other units
    # crosses as in bar and C.
    def example(mode, **units):
        return quardo.inclusions(mode, io.StringIO((EXAMPLES / f"{mode}.csv").read_text()),
                                 **units).table
    table = example("h2o", pressure_unit="kbar")
    assert "P_kbar" in table.columns
    bar_table = example("h2o")
    crossed = quardo.cross(table, example("co2", temperature_unit="K"))
    plain = quardo.cross(bar_table, example("co2"))
    assert crossed.csv == plain.csv
    assert any("the table's pressures are in kbar" in n for n in crossed.notes["reason"])
    assert "T_K" in quardo.cross(bar_table, temperature_unit="K", at_t=300).table.columns


def test_what_the_summary_refuses_is_a_value_error():
    with pytest.raises(ValueError, match="option at_t: quardo.summary"):
        quardo.inclusions("h2o", pd.DataFrame({"TH": [150]}), at_t=300)
    with pytest.raises(ValueError, match='unknown unit "psi"; the units are bar, MPa or kbar'):
        quardo.summary("h2o", pd.DataFrame({"TH": [150]}), pressure_unit="psi")
    with pytest.raises(ValueError, match="option summary: quardo.summary"):
        quardo.summary("h2o", pd.DataFrame({"TH": [150]}), summary="x.csv")


def test_the_warnings_column_holds_the_reasons_of_the_notes():
    frame = pd.DataFrame({"label": ["cold", "ok"], "solid": ["ice", "ice"], "Tm": [-25.0, -3.5],
                          "TH": [150.0, 185.2]}, index=["a", "b"])
    notes = quardo.inclusions("hal", frame).notes
    summary = quardo.summary("hal", frame)
    reasons = notes[notes["warning"] == "ice_below_eutectic"]
    assert list(reasons["row"]) == ["a"]
    assert (summary.loc["a", "warnings"] == reasons["reason"].iloc[0]).all()
    assert (summary.loc["b", "warnings"] == "").all()
