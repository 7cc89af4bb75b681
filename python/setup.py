"""Builds the package quardo: its Python files from quardo/, and the extension _quardo through
the project's CMake build of the tree above this folder (CMake, a C++ compiler and the
libraries of quardo-batch, pybind11 from Debian).

The CMake build folder is build/pip at the top of the tree, or QUARDO_PIP_BUILD_DIR; a second
install reuses it. QUARDO_JOBS sets how many compilations run at once.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
BUILD = pathlib.Path(os.environ.get("QUARDO_PIP_BUILD_DIR") or ROOT / "build" / "pip").resolve()


def project_version():
    """The version of the top CMakeLists.txt, the one place it is written."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(\s*quardo\s+VERSION\s+([0-9]+\.[0-9]+\.[0-9]+)", text)
    if match is None:
        raise RuntimeError("no project(quardo VERSION ...) in " + str(ROOT / "CMakeLists.txt"))
    return match.group(1)


class CMakeBuild(build_ext):
    """Builds _quardo with CMake and puts it where setuptools packs the extension."""

    def build_extension(self, ext):
        cmake_dir = BUILD / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(cmake_dir),
                     "-DCMAKE_BUILD_TYPE=Release", "-DQUARDO_PYTHON=ON", "-DQUARDO_BATCH=ON",
                     "-DQUARDO_BUILD_TESTS=OFF", "-DPython3_EXECUTABLE=" + sys.executable]
        if shutil.which("ninja") and not (cmake_dir / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        jobs = os.environ.get("QUARDO_JOBS") or str(os.cpu_count() or 1)
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(cmake_dir), "--target", "_quardo", "-j", jobs],
                       check=True)
        built = sorted((cmake_dir / "python" / "quardo").glob("_quardo*.so"))
        if len(built) != 1:
            raise RuntimeError("the CMake build left no single _quardo module in "
                               + str(cmake_dir / "python" / "quardo"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


def main():
    BUILD.mkdir(parents=True, exist_ok=True)
    setup(
        version=project_version(),
        packages=["quardo"],
        ext_modules=[Extension("quardo._quardo", sources=[])],
        cmdclass={"build_ext": CMakeBuild},
        # Everything setuptools writes goes to the build folder, none of it into the sources.
        options={"build": {"build_base": str(BUILD / "setuptools")},
                 "egg_info": {"egg_base": str(BUILD)}},
        zip_safe=False,
    )


# pip's setuptools backend runs this file as the main module.
if __name__ == "__main__":
    main()
