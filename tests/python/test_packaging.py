"""pip and a wheel install the module into a virtual environment, as the README says: the
README's own commands, run from the sources, the module then imported from another folder."""

import importlib.util
import os
import pathlib
import re
import subprocess
import sys

import pytest

SOURCE = pathlib.Path(__file__).parents[2]


def readme_commands():
    """The shell lines of the README's Python section, without their comments."""
    section = (SOURCE / "README.md").read_text().split("## Python and HDF5", 1)[1]
    block = re.search(r"```sh\n(.*?)```", section, re.S).group(1)
    return [line.split("#", 1)[0].strip() for line in block.splitlines() if line.strip()]


def run(command, cwd, env):
    done = subprocess.run(command, cwd=cwd, env=env, shell=True, capture_output=True, text=True)
    assert done.returncode == 0, f"{command}\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}"
    return done.stdout


def where_telk_imports_from(python, folder, env):
    return run(f"{python} -c 'import telk, sys; print(telk.__file__); telk.open'", folder, env).strip()


@pytest.fixture
def environment():
    """The environment of a user's shell: no PYTHONPATH to the build, the project's build
    folder for the compiled part (else pip would build the whole program anew)."""
    build = os.environ.get("TELK_BUILD_DIR")
    if not build:
        pytest.skip("нет TELK_BUILD_DIR: сборка пакета не проверена")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["TELK_CMAKE_BUILD_DIR"] = build
    env["PIP_NO_INDEX"] = "1"  # nothing is downloaded
    return env


def test_pip_installs_into_a_virtual_environment(tmp_path, environment):
    venv, install = readme_commands()[0].split(" && ")
    assert venv == "python3 -m venv --system-site-packages env"
    assert install == "env/bin/pip install --no-build-isolation ."
    env_path = tmp_path / "env"
    run(f"{sys.executable} -m venv --system-site-packages {env_path}", tmp_path, environment)
    run(f"{env_path}/bin/pip install --no-build-isolation .", SOURCE, environment)
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    assert where_telk_imports_from(env_path / "bin/python", elsewhere, environment).startswith(
        str(env_path))


def test_a_wheel_installs_the_same_way(tmp_path, environment):
    if importlib.util.find_spec("build") is None:
        pytest.skip("нет python3-build: колесо не проверено")
    command = readme_commands()[1]
    assert command == "python3 -m build --no-isolation --wheel"
    run(f"{sys.executable} -m build --no-isolation --wheel --outdir {tmp_path / 'dist'}", SOURCE,
        environment)
    wheels = list((tmp_path / "dist").glob("telk-*.whl"))
    assert len(wheels) == 1
    env_path = tmp_path / "env"
    run(f"{sys.executable} -m venv --system-site-packages {env_path}", tmp_path, environment)
    run(f"{env_path}/bin/pip install {wheels[0]}", tmp_path, environment)
    assert where_telk_imports_from(env_path / "bin/python", tmp_path, environment).startswith(
        str(env_path))
