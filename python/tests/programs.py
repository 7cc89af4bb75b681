"""The programs quardo, quardo-batch and quardo-cross of the same build, run as a user runs
them, for the tests that compare the module with them. CTest names them in the environment."""

import os
import pathlib
import subprocess
import tempfile

import pytest

EXAMPLES = pathlib.Path(os.environ.get(
    "QUARDO_EXAMPLES", pathlib.Path(__file__).resolve().parents[2] / "examples"))


def program(variable):
    path = os.environ.get(variable)
    if not path or not os.access(path, os.X_OK):
        pytest.skip("%s does not name the program (CTest sets it)" % variable)
    return path


def dialogue_answers(mode, o):
    """The answers a person types into the dialogue of `mode` for the observations o (texts
    by column name), then: write the report to the file report.txt, no other inclusion."""
    yes = lambda b: "y" if b else "n"  # noqa: E731
    a = [o.get("label", "")]
    if mode in ("h2o", "co2"):
        a.append(o["TH"])
    if mode == "hal":
        a.append(yes(o["solid"] == "clat"))
        if o["solid"] != "clat":
            a.append(o["solid"])
        a += [o["Tm"], o["TH"]]
    if mode in ("chm", "chn"):
        a += [o["TH"], o["phase"], o["TV"], o["F"]]
    if mode == "chn":
        a.append(yes(o.get("Tm")))
        if o.get("Tm"):
            a.append(o["Tm"])
    return "\n".join(a + ["1", "report.txt", "n"]) + "\n"


def dialogue_report(mode, o):
    """The report file the interactive program writes for the observations o."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([program("QUARDO_PROGRAM"), mode], cwd=folder, check=True,
                       input=dialogue_answers(mode, o).encode(), stdout=subprocess.DEVNULL)
        return (pathlib.Path(folder) / "report.txt").read_bytes()


def run(variable, args, input_bytes=b""):
    """A program's (exit status, standard output, standard error) for the arguments."""
    done = subprocess.run([program(variable)] + [str(a) for a in args], input=input_bytes,
                          capture_output=True)
    return done.returncode, done.stdout.decode(), done.stderr.decode()
