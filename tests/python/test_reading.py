"""telk.open(...).read(...) gives what telk-cli extract gives, value for value."""

import numpy
import pandas
import pytest

import telk
from conftest import cli, csv_columns, strip_text


def test_every_variable_of_the_shared_runs_equals_extract(shared_run, tmp_path):
    csv = tmp_path / "all.csv"
    cli("extract", shared_run, "--all", "--csv", "-o", csv)
    titles, values = csv_columns(csv)
    run = telk.open(shared_run)
    columns = run.read()
    assert list(columns)[0] == "time"
    for k, title in enumerate(titles):
        assert columns[title].dtype == numpy.float32, title
        numpy.testing.assert_array_equal(columns[title], values[:, k], err_msg=title)
    # the catalogue names every column extract wrote (an XTV channel by its name alone)
    names = {entry if isinstance(entry, str) else "%s %d" % entry for entry in run.catalogue}
    assert names == set(titles[1:]) - {"time 0", "time"}


def test_an_xtv_file_describes_its_own_variables():
    from conftest import shared_file

    run = telk.open(shared_file("xtv/test_input.xtv"))
    assert run.kind == "xtv"
    assert run.describe("pn-10A01") == ("pressure", "pa")
    assert run.read(["pn-10A01"])["pn-10A01"][0] == numpy.float32(1e5)
    # in the program's units by the unit the file gives each channel; the old spelling with
    # the code 0 names the same channel
    shown = run.read(["pn-10A01", "tln-10A01 0"], units="engineering")
    assert shown["pn-10A01"][0] == 1.0
    assert abs(shown["tln-10A01"][0] - 99.60592) < 1e-4


def test_melcor_and_spectra_files_name_their_variables_as_their_users_do():
    from conftest import shared_file

    run = telk.open(shared_file("melcor/sample.ptf"))
    assert run.kind == "melcor"
    assert run.catalogue[:4] == ["DT", "CPU", "CYCLE", "GLOBALENERGYERR"]
    assert run.describe("CVH-P.1") == ("CVH-P.1 — BND-CV001", "Pa")
    # the deck's control function: 0 to 10 kg/s over the 20 s, in the file's float32
    flow = run.read(["CFVALU.201"])["CFVALU.201"]
    assert flow[-1] == numpy.float32(10.0)
    spectra = telk.open(shared_file("spectra/six_digit.plt"))
    assert spectra.kind == "spectra"
    assert spectra.describe("CV-100-Tatb-0000")[1] == "K"
    assert spectra.read(["CV-100-Tatb-0000"])["CV-100-Tatb-0000"][0] == numpy.float32(600)


def test_coefficients_units_and_window_as_extract_gives_them(tmp_path):
    strip = tmp_path / "run.txt"
    strip.write_text(strip_text(
        [("time", 0), ("p", 10010000), ("tempf", 10010000)],
        [[t, 1.0e5 + 10 * t, 300 + t] for t in numpy.arange(0, 10, 0.5, dtype=numpy.float32)]))
    run = telk.open(strip)
    scaled = run.read([("p", 10010000), "tempf 10010000"], start=11, end=15, shift=10,
                      units="engineering")
    csv = tmp_path / "scaled.csv"
    cli("extract", strip, "--var", "p:10010000", "--var", "tempf:10010000", "--start", 11,
        "--end", 15, "--shift", 10, "--units", "engineering", "--csv", "-o", csv)
    titles, values = csv_columns(csv)
    assert titles == list(scaled)
    numpy.testing.assert_array_equal(scaled["time"], values[:, 0])
    for k in (1, 2):
        assert scaled[titles[k]].dtype == numpy.float64
        # float64 here, rounded once to single precision there
        numpy.testing.assert_array_equal(scaled[titles[k]].astype(numpy.float32), values[:, k])
    assert scaled["time"][0] == pytest.approx(11.5)

    # a request file of the program's: its window and each item's multiplier and addend
    request = tmp_path / "request.i"
    request.write_text("= strip problem\n*  11   15   1.0 10\n100 strip fmtout\n103 0\n"
                       "1001  p 10010000 * \n* 1000   0\n"
                       "1002  tempf 10010000 * \n* 1   -273.15\n.\n")
    by_request = run.read(request=request)
    cli("extract", strip, "--request", request, "--csv", "-o", csv)
    titles, values = csv_columns(csv)
    assert titles == list(by_request)
    for k, title in enumerate(titles):
        numpy.testing.assert_array_equal(by_request[title].astype(numpy.float32), values[:, k])
    assert run.read("p 10010000")["p 10010000"].dtype == numpy.float32


def test_a_frame_is_indexed_by_time(shared_run):
    frame = telk.open(shared_run).frame(all=True)
    assert frame.index.name == "time"
    assert frame.index.is_monotonic_increasing
    assert isinstance(frame, pandas.DataFrame) and frame.shape[1] > 100


def test_the_figures_of_stats(tmp_path):
    strip = tmp_path / "run.txt"
    strip.write_text(strip_text([("time", 0), ("p", 1)], [[t, t * t] for t in range(11)]))
    figures = telk.open(strip).stats("p 1", cross=[50.0])
    row = figures.loc["p 1"]
    assert row["записей"] == 11 and row["макс"] == 100 and row["время_макс"] == 10
    out = cli("stats", strip, "--var", "p:1", "--cross", 50).splitlines()
    assert out[1].split("\t")[1:] == [
        "" if numpy.isnan(v) else (str(v) if not isinstance(v, float) or v != int(v) else str(int(v)))
        for v in row.tolist()]
