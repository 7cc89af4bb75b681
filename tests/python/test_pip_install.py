"""pip install ./python as the README says: Debian's pip, setuptools and pybind11 in a virtual
environment made with --system-site-packages, offline, the extension built through CMake; then
import quardo there."""

import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
VERSION = os.environ["QUARDO_VERSION"]
BASE_PYTHON = os.environ.get("QUARDO_BASE_PYTHON", "/usr/bin/python3")


def run(command, cwd, env):
    result = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True)
    assert result.returncode == 0, " ".join(map(str, command)) + "\n" + result.stdout + result.stderr
    return result.stdout


def tree_state():
    """What git sees of the tree: nothing may be added by the install."""
    result = subprocess.run(["git", "-C", str(ROOT), "status", "--porcelain", "--ignored",
                             "--untracked-files=all", "python"],
                            capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else None


def base_finds_quardo(cwd, env):
    """Where the base interpreter imports quardo from, or None."""
    result = subprocess.run([BASE_PYTHON, "-c", "import quardo; print(quardo.__file__)"],
                            cwd=cwd, env=env, capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else None


def test_pip_installs_the_package_into_a_virtual_environment(tmp_path):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("PYTHON", "PIP_"))}
    env["PIP_NO_CACHE_DIR"] = "1"
    env["PIP_NO_INDEX"] = "1"            # offline: everything comes from Debian's packages
    env["PIP_DISABLE_PIP_VERSION_CHECK"] = "1"
    env["QUARDO_PIP_BUILD_DIR"] = str(tmp_path / "build")
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    before = tree_state(), base_finds_quardo(elsewhere, env)

    venv = tmp_path / "venv"
    run([BASE_PYTHON, "-m", "venv", "--system-site-packages", str(venv)], tmp_path, env)
    run([str(venv / "bin" / "pip"), "install", "--no-build-isolation", str(ROOT / "python")],
        tmp_path, env)

    # Imported from a folder outside the tree, so that only the installed package is found.
    out = run([str(venv / "bin" / "python"), "-c",
               "import importlib.metadata, quardo\n"
               "print(quardo.__file__)\n"
               "print(quardo.__version__)\n"
               "print(importlib.metadata.version('quardo'))\n"
               "print(repr(float(quardo.water.density(300.0 - 273.15, 0.992418352))))\n"],
              elsewhere, env)
    location, module_version, package_version, density = out.splitlines()
    assert pathlib.Path(location).is_relative_to(venv)
    assert module_version == VERSION
    assert package_version == VERSION
    # The IAPWS-95 release's Table 7: 996.556 kg/m3 at 300 K and 0.0992418352 MPa.
    assert abs(float(density) - 0.996556) < 5e-7
    # Neither the tree nor the base interpreter got anything.
    assert (tree_state(), base_finds_quardo(elsewhere, env)) == before
