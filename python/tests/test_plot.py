"""result.plot draws the program's own plot: for the same rows and options the SVG is the file
quardo-batch --plot (quardo-cross --plot) writes, byte for byte, a PNG the same picture, a PDF
one with its fonts; a notebook shows it; options and files it cannot take are errors that
leave nothing behind."""

import subprocess

import pytest

import quardo
from programs import EXAMPLES, program, run


def program_plot(variable, args, folder, name):
    """The plot file a program writes with --plot NAME in the folder, as bytes."""
    done = subprocess.run([program(variable)] + [str(a) for a in args] + ["--plot", name],
                          cwd=folder, capture_output=True)
    assert done.returncode in (0, 2), done.stderr.decode()
    return (folder / name).read_bytes()


BATCH_CASES = [
    ("hal", {"models": "all", "tstep": 50}, {}, ["--model", "all", "--tstep", "50"], []),
    ("h2o", {"models": "all"}, {"log_p": True, "size": "85x70"}, ["--model", "all"],
     ["--log-p", "--size", "85x70"]),
    ("co2", {}, {"plot_tmax": 400, "plot_pmax": 3000}, [],
     ["--plot-tmax", "400", "--plot-pmax", "3000"]),
    ("chn", {}, {}, [], []),
]


@pytest.mark.parametrize("mode, options, plot_options, args, plot_args", BATCH_CASES,
                         ids=[c[0] for c in BATCH_CASES])
def test_the_svg_is_the_programs_file(tmp_path, mode, options, plot_options, args, plot_args):
    example = EXAMPLES / f"{mode}.csv"
    expected = program_plot("QUARDO_BATCH_PROGRAM", [mode, example] + args + plot_args,
                            tmp_path, "p.svg")
    result = quardo.inclusions(mode, example, **options)
    assert result.plot(**plot_options).encode() == expected
    # Written to a file, the same bytes; the notebook's picture is the plot without options.
    assert result.plot(tmp_path / "mine.svg", **plot_options) is None
    assert (tmp_path / "mine.svg").read_bytes() == expected
    assert result._repr_svg_() == result.plot()


def test_png_and_pdf_by_suffix(tmp_path):
    example = EXAMPLES / "hal.csv"
    result = quardo.inclusions("hal", example)
    result.plot(tmp_path / "mine.png")
    assert (tmp_path / "mine.png").read_bytes() == program_plot(
        "QUARDO_BATCH_PROGRAM", ["hal", example], tmp_path, "p.png")
    result.plot(str(tmp_path / "mine.PDF"))
    pdf = (tmp_path / "mine.PDF").read_bytes()
    assert pdf.startswith(b"%PDF-")
    assert b"/FontFile" in pdf and b"DejaVuSans" in pdf


def test_a_cross_result_draws_the_programs_plot(tmp_path):
    for name, mode in (("a.csv", "h2o"), ("b.csv", "co2")):
        status, _, err = run("QUARDO_BATCH_PROGRAM",
                             [mode, EXAMPLES / f"{mode}.csv", "--csv", tmp_path / name])
        assert status == 0, err
    expected = program_plot("QUARDO_CROSS_PROGRAM", ["a.csv", "b.csv", "--geotherm", "30"],
                            tmp_path, "p.svg")
    result = quardo.cross(tmp_path / "a.csv", tmp_path / "b.csv", geotherm=30)
    assert result.plot().encode() == expected
    with pytest.raises(TypeError, match="plot\\(\\) takes no option size"):
        result.plot(size="85x70")


@pytest.mark.parametrize("kwargs, error, message", [
    ({"tstep": 5}, TypeError, "plot\\(\\) takes no option tstep; its options are size"),
    ({"size": "3x3"}, ValueError, "option size needs the width and height"),
    ({"plot_tmax": "hot"}, ValueError, "option plot_tmax"),
    ({"file": "fig.gif"}, ValueError, "must end in .svg, .png or .pdf"),
])
def test_what_the_plot_cannot_take_is_an_error(tmp_path, kwargs, error, message):
    result = quardo.inclusions("h2o", EXAMPLES / "h2o.csv")
    if "file" in kwargs:
        kwargs = {"file": tmp_path / kwargs["file"]}
    with pytest.raises(error, match=message):
        result.plot(**kwargs)
    assert list(tmp_path.iterdir()) == []


def test_a_file_that_cannot_be_written_is_an_error_that_leaves_nothing_behind(tmp_path):
    result = quardo.inclusions("h2o", EXAMPLES / "h2o.csv")
    with pytest.raises(ValueError, match="cannot write"):
        result.plot(tmp_path / "no such folder" / "fig.svg")
    # A folder of the name: the figure, written whole beside it, is not renamed over it.
    (tmp_path / "fig.svg").mkdir()
    with pytest.raises(ValueError, match="cannot write"):
        result.plot(tmp_path / "fig.svg")
    assert [p.name for p in tmp_path.iterdir()] == ["fig.svg"]
    assert list((tmp_path / "fig.svg").iterdir()) == []
