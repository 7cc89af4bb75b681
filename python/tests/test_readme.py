"""The notebook example of the README runs as written, from the top of the tree, and gives
what its comments say."""

import os
import pathlib
import re

import pandas as pd

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_the_readme_example_runs_as_written(capsys, tmp_path):
    readme = (ROOT / "README.md").read_text()
    section = readme[readme.index("### Inclusions from a notebook"):]
    block = re.search(r"\n\n((?:    .*\n)+)", section).group(1)
    code = "\n".join(line[4:] for line in block.splitlines())
    # "From the top of this tree": its examples, in a folder of the test's own, where the
    # figure is written.
    (tmp_path / "examples").symlink_to(ROOT / "examples")
    here = os.getcwd()
    os.chdir(tmp_path)
    try:
        names = {}
        exec(compile(code, "README.md", "exec"), names)
    finally:
        os.chdir(here)
    assert "QTZ-1" in capsys.readouterr().out.upper()
    assert list(names["observations"].columns) == ["label", "solid", "Tm", "TH", "notes"]
    assert set(names["table"]["model"]) == {"Potter-Brown-1977", "Bowers-Helgeson-1983", "Driesner"}
    assert isinstance(names["table"], pd.DataFrame) and names["rejected"].empty
    figure = (tmp_path / "brines.svg").read_text()
    assert figure.startswith("<?xml") and figure.count('class="isochore"') >= 10
    assert len(names["crossings"]) > 0
