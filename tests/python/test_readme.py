"""The README's Python examples run as they are written, on the shared strip file."""

import importlib.util
import os
import pathlib
import re

import pytest

from conftest import shared_file

README = pathlib.Path(__file__).parents[2] / "README.md"


def python_examples():
    text = README.read_text()
    section = text.split("## Python and HDF5", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"```python\n(.*?)```", section, re.S)


def test_the_readme_examples_run(tmp_path, monkeypatch, capsys):
    run = shared_file("stripf/lm_pwr_stripf.txt")
    monkeypatch.chdir(tmp_path)
    os.symlink(run, tmp_path / "lm_pwr_stripf.txt")
    examples = python_examples()
    assert len(examples) == 3
    first, back, xarray = examples
    scope = {}
    exec(compile(first, "README (read)", "exec"), scope)
    assert (tmp_path / "channel.png").stat().st_size > 1000
    exec(compile(back, "README (h5py, pandas)", "exec"), scope)
    assert scope["table"].shape[1] == 2
    said = capsys.readouterr().out
    assert said.startswith("strip 320")
    if importlib.util.find_spec("xarray") is None:
        pytest.skip("xarray не установлен: его пример не проверен")
    exec(compile(xarray, "README (xarray)", "exec"), scope)
