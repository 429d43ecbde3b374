"""One request, one answer: every output of every format that holds a calculation gives the
numbers worked out here by hand for the same request with coefficients, including where a
record's variable list does not hold a variable (a restart's changed list)."""

import csv
import math
import os
import subprocess

import h5py
import numpy
import pytest

import telk
from conftest import cli

NAN = math.nan

# tempf is asked divided by 2 and shifted by -273.15; p as stored. By hand: 300 K gives
# 300 / 2 - 273.15 = -123.15; a record whose list has no tempf gives the absent value, unscaled.
REQUEST_ITEMS = [("tempf", "10", "2", "-273.15"), ("p", "10", "1", "0")]
EXPECTED = {
    "restarts.rst": {
        "time": [0, 1, 2, 3, 4],
        "tempf 10": [-123.15, -118.15, "absent", "absent", -103.15],
        "p 10": [1e5, 1.1e5, 1.2e5, 1.3e5, 1.4e5],
    },
    "strip.txt": {
        "time": [0, 1, 2],
        "tempf 10": [-123.15, -118.15, -113.15],
        "p 10": [1e5, 1.1e5, 1.2e5],
    },
}
# The XTV file's first cell pressure, 1.25, 1001.25, 2001.25 Pa, divided by 2 less 273.15.
XTV_EXPECTED = {"time": [0, 0.5, 1], "pn-10A01": [-272.525, 227.475, 727.475]}


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    folder = tmp_path_factory.mktemp("one-answer")
    writer = os.environ.get("TELK_ONE_ANSWER_FILES")
    if not writer:
        pytest.skip("нет программы, пишущей файлы (TELK_ONE_ANSWER_FILES)")
    subprocess.run([writer, folder], check=True)
    return folder


def request_file(folder, items, name="request.i"):
    lines = ["= strip problem", "*  -1   99999   1.0 0", "100 strip fmtout", "103 0"]
    for k, (variable, code, multiplier, addend) in enumerate(items):
        lines += [f"{1001 + k}  {variable} {code} * ", f"* {multiplier}   {addend}"]
    path = folder / name
    path.write_text("\r\n".join(lines + ["."]) + "\r\n")
    return path


def expected(columns, absent):
    shown = {"zero": 0.0, "nan": NAN}[absent]
    return {k: numpy.array([shown if v == "absent" else v for v in values], dtype=float)
            for k, values in columns.items()}


def assert_columns(got, want, what):
    assert list(got) == list(want), what
    for name, values in want.items():
        numpy.testing.assert_allclose(numpy.asarray(got[name], dtype=float), values, rtol=1e-6,
                                      atol=1e-9, equal_nan=True, err_msg=f"{what}: {name}")


def data_file_columns(path, names):
    rows = [[float(cell) for cell in line.split()] for line in path.read_text().splitlines()]
    return {name: [row[k] for row in rows] for k, name in enumerate(names)}


def csv_file_columns(path):
    with open(path, newline="") as file:
        rows = list(csv.reader(file))
    return {title: [float(row[k]) for row in rows[1:]] for k, title in enumerate(rows[0])}


def hdf5_columns(path, names):
    with h5py.File(path) as file:
        return {name: file["time" if name == "time" else "/".join(name.rsplit(" ", 1))][:]
                for name in names}


def every_output(run, request, names, absent, tmp_path):
    """The request's numbers as each output gives them: (output, columns)."""
    options = ["--request", request, "--absent", absent]
    text = tmp_path / "x.txt"
    cli("extract", run, *options, "-o", text)
    yield "data file", data_file_columns(text, names)
    table = tmp_path / "x.csv"
    cli("extract", run, *options, "--csv", "-o", table)
    yield "CSV", csv_file_columns(table)
    h5 = tmp_path / "cli.h5"
    cli("extract", run, *options, "-o", h5)
    yield "HDF5 of telk-cli", hdf5_columns(h5, names)
    opened = telk.open(run)
    yield "Python read", opened.read(request=request, absent=absent)
    frame = opened.frame(request=request, absent=absent)
    yield "pandas", {"time": frame.index.to_numpy(), **{n: frame[n].to_numpy() for n in names[1:]}}
    by_python = tmp_path / "python.h5"
    opened.to_hdf5(by_python, request=request, absent=absent)
    yield "HDF5 of Python", hdf5_columns(by_python, names)


@pytest.mark.parametrize("absent", ["zero", "nan"])
@pytest.mark.parametrize("name", sorted(EXPECTED))
def test_every_output_gives_the_numbers_worked_by_hand(files, tmp_path, name, absent):
    request = request_file(tmp_path, REQUEST_ITEMS)
    want = expected(EXPECTED[name], absent)
    for output, got in every_output(files / name, request, list(want), absent, tmp_path):
        assert_columns(got, want, f"{name}, {output}")


@pytest.mark.parametrize("code", ["", "0"])  # as TRACE users name it; as written before
def test_an_xtv_channel_through_every_output(files, tmp_path, code):
    request = request_file(tmp_path, [("pn-10A01", code, "2", "-273.15")])
    want = expected(XTV_EXPECTED, "zero")
    for output, got in every_output(files / "run.xtv", request, list(want), "zero", tmp_path):
        assert_columns(got, want, f"XTV, {output}")


def test_an_xtv_channel_is_named_by_its_name_alone(files, tmp_path):
    run = files / "run.xtv"
    assert cli("catalogue", run).splitlines()[:3] == ["time", "pn-10A01", "pn-10A02"]
    for spelling in ("pn-10A01", "pn-10A01:0", "pn-10A01::2:-273.15"):
        assert cli("extract", run, "--var", spelling, "--csv").splitlines()[0] == "time,pn-10A01"
    opened = telk.open(run)
    assert opened.catalogue[:2] == ["pn-10A01", "pn-10A02"]
    assert list(opened.read("pn-10A01")) == ["time", "pn-10A01"]
    assert list(opened.read(("pn-10A01", 0))) == ["time", "pn-10A01"]
    assert "pn-10A01" in opened.read()
    h5 = tmp_path / "all.h5"
    cli("extract", run, "--all", "-o", h5)
    with h5py.File(h5) as file:
        numpy.testing.assert_allclose(file["pn-10A01"][:], [1.25, 1001.25, 2001.25])


def test_stats_take_the_same_numbers(files):
    # The absent records count as 0 in the figures, as the data file shows them.
    out = cli("stats", files / "restarts.rst", "--var", "tempf:10:2:-273.15", "--csv")
    rows = list(csv.reader(out.splitlines()))
    figures = dict(zip(rows[0], rows[1]))
    assert int(figures["записей"]) == 5
    assert float(figures["первое"]) == pytest.approx(-123.15)
    assert float(figures["последнее"]) == pytest.approx(-103.15)
    assert float(figures["мин"]) == pytest.approx(-123.15)
    assert float(figures["макс"]) == 0


def test_absent_is_zero_or_nan(files):
    with pytest.raises(ValueError):
        telk.open(files / "strip.txt").read(absent="none")
    done = subprocess.run([os.environ.get("TELK_CLI", "telk-cli"), "extract", files / "strip.txt",
                           "--var", "p:10", "--absent", "none"], capture_output=True, text=True)
    assert done.returncode == 2 and "--absent" in done.stderr
