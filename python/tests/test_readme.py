"""The notebook example of the README runs as written, from the top of the tree, and gives
what its comments say."""

import os
import pathlib
import re

import pandas as pd

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_the_readme_example_runs_as_written(capsys):
    readme = (ROOT / "README.md").read_text()
    section = readme[readme.index("### Inclusions from a notebook"):]
    block = re.search(r"\n\n((?:    .*\n)+)", section).group(1)
    code = "\n".join(line[4:] for line in block.splitlines())
    here = os.getcwd()
    os.chdir(ROOT)
    try:
        names = {}
        exec(compile(code, "README.md", "exec"), names)
    finally:
        os.chdir(here)
    assert "QTZ-1" in capsys.readouterr().out.upper()
    assert list(names["observations"].columns) == ["label", "solid", "Tm", "TH", "notes"]
    assert set(names["table"]["model"]) == {"Potter-Brown-1977", "Bowers-Helgeson-1983", "Driesner"}
    assert isinstance(names["isochores"], pd.DataFrame) and names["isochores"].shape[1] > 10
    assert len(names["crossings"]) > 0
