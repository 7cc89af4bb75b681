"""The notebook example of the guide (docs/guide.md) runs as written, from the top of the tree,
and gives what its comments say; its H2O-CO2 section states the limits of the equation and
compares the models with the program's own numbers."""

import os
import pathlib
import re

import pandas as pd

import quardo

ROOT = pathlib.Path(__file__).resolve().parents[2]


GUIDE = ROOT / "docs" / "guide.md"


def test_the_guide_example_runs_as_written(capsys, tmp_path):
    guide = GUIDE.read_text()
    section = guide[guide.index("### Inclusions from a notebook"):]
    block = re.search(r"\n\n((?:    .*\n)+)", section).group(1)
    code = "\n".join(line[4:] for line in block.splitlines())
    # "From the top of this tree": its examples, in a folder of the test's own, where the
    # figure is written.
    (tmp_path / "examples").symlink_to(ROOT / "examples")
    here = os.getcwd()
    os.chdir(tmp_path)
    try:
        names = {}
        exec(compile(code, "docs/guide.md", "exec"), names)
    finally:
        os.chdir(here)
    assert "QTZ-1" in capsys.readouterr().out.upper()
    assert list(names["observations"].columns) == ["label", "solid", "Tm", "TH", "notes"]
    assert set(names["table"]["model"]) == {"Potter-Brown-1977", "Bowers-Helgeson-1983", "Driesner"}
    assert isinstance(names["table"], pd.DataFrame) and names["rejected"].empty
    figure = (tmp_path / "brines.svg").read_text()
    assert figure.startswith("<?xml") and figure.count('class="isochore"') >= 10
    assert len(names["crossings"]) > 0


def duan_zhang_section():
    """The section up to the next heading of its level or above."""
    guide = GUIDE.read_text()
    start = guide.index("### H2O-CO2: Duan & Zhang (2006)")
    return guide[start:re.compile(r"\n#{2,3} ").search(guide, start + 1).start()]


def test_the_guide_states_the_step_at_2000_bar_and_the_400_C_limit():
    section = " ".join(duan_zhang_section().split())
    assert "The step at 2000 bar." in section
    assert "the mixture is taken as valid from 400 °C (673.15 K) up" in section
    assert "marked `valid` false" in section


def test_the_guide_comparison_of_the_carbonic_models_is_the_programs():
    # The two inclusions of the table, as its first column describes them.
    frame = pd.DataFrame({"label": ["Q-1", "G-1"], "TH": [21.4, 10.0], "phase": ["liquid", "gas"],
                          "TV": [25.0, 20.0], "F": [0.30, 0.90], "TH_total": [285.0, 320.0]})
    table = quardo.inclusions("chm", frame, models="all", tstep=100).table
    rows = [line.split("|")[1:-1] for line in duan_zhang_section().splitlines()
            if line.startswith("| ") and ("Q-1" in line or "G-1" in line or line.startswith("| |"))]
    assert len(rows) == 6
    label = None
    for cells in rows:
        cells = [c.strip() for c in cells]
        label = cells[0].split(":")[0] or label
        model = cells[1]
        lines = table[(table.label == label) & (table.model == model)]
        if cells[2]:
            assert float(cells[2]) == round(lines["XCO2"].iloc[0], len(cells[2].split(".")[1]))
            digits = len(cells[3].split(".")[1])
            assert float(cells[3]) == round(lines["V_cm3mol"].iloc[0], digits)
        for T, text in zip((500.0, 600.0, 800.0), cells[4:]):
            at = lines[lines.T_C == T]["P_bar"]
            if text == "—":
                assert at.empty, (label, model, T)
            else:
                assert int(text) == round(at.iloc[0]), (label, model, T)
