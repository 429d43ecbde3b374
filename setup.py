"""The compiled part of the Python module telk, built by the project's CMake when setuptools
builds the package (pip install ., python3 -m build): the logic is the program's own, built
as the program builds it. The metadata is in pyproject.toml.

TELK_CMAKE_BUILD_DIR names a build folder to use (one already configured: only the module is
built in it); by default the package is built in build-pip/ beside this file."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

ROOT = pathlib.Path(__file__).parent.resolve()


def version():
    """The program's version, from its CMakeLists.txt."""
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(TELK VERSION ([0-9.]+)", text).group(1)


class BuildWithCMake(build_py):
    """The Python files as setuptools copies them, and the compiled module beside them."""

    def run(self):
        super().run()
        build = pathlib.Path(os.environ.get("TELK_CMAKE_BUILD_DIR", ROOT / "build-pip"))
        if not (build / "CMakeCache.txt").exists():
            subprocess.run(
                ["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                 "-DCMAKE_BUILD_TYPE=Release", "-DTELK_BUILD_BENCH=OFF",
                 f"-DPython3_EXECUTABLE={sys.executable}"],
                check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "telk_python"], check=True)
        target = pathlib.Path(self.build_lib) / "telk"
        compiled = list((build / "python" / "telk").glob("_telk*.so"))
        if not compiled:
            sys.exit(f"в {build} нет собранного модуля _telk")
        for module in compiled:
            shutil.copy2(module, target / module.name)


class BinaryDistribution(Distribution):
    """A wheel for this platform and Python: the package holds a compiled module."""

    def has_ext_modules(self):
        return True


# setuptools' own work in build-pip/ too, not in the program's build/ or the sources.
(ROOT / "build-pip").mkdir(exist_ok=True)
setup(
    version=version(),
    cmdclass={"build_py": BuildWithCMake},
    distclass=BinaryDistribution,
    options={"build": {"build_base": "build-pip/setuptools"}, "egg_info": {"egg_base": "build-pip"}},
)
