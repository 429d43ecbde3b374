"""HDF5 written by telk-cli extract and by Python, read back with h5py."""

import h5py
import numpy
import pytest

import telk
from conftest import cli, csv_columns, strip_text


def check_against_csv(h5, titles, values):
    with h5py.File(h5) as file:
        numpy.testing.assert_array_equal(file["time"][:], values[:, 0])
        for k, title in enumerate(titles[1:], 1):
            if title in ("time", "time 0"):
                continue
            # /NAME/CODE, or /NAME for a channel of one name (an XTV file's)
            path = "/".join(title.split())
            numpy.testing.assert_array_equal(file[path][:], values[:, k], err_msg=title)


def test_extract_and_python_write_what_the_csv_holds(shared_run, tmp_path):
    csv = tmp_path / "all.csv"
    cli("extract", shared_run, "--all", "--csv", "-o", csv)
    titles, values = csv_columns(csv)
    by_cli = tmp_path / "cli.h5"
    cli("extract", shared_run, "--all", "-o", by_cli)
    check_against_csv(by_cli, titles, values)
    by_python = tmp_path / "python.h5"
    telk.open(shared_run).to_hdf5(by_python, all=True)
    check_against_csv(by_python, titles, values)
    with h5py.File(by_cli) as file:
        assert file.attrs["source"] == str(shared_run)
        assert file.attrs["units"] == "si"
        assert file["time"].attrs["unit"] == "s"


def test_the_attributes_and_the_precision_of_scaled_values(tmp_path):
    strip = tmp_path / "run.txt"
    strip.write_text(strip_text([("time", 0), ("p", 10010000), ("tempf", 10010000)],
                                [[t, 1.5e5, 300.0 + t] for t in range(5)]))
    h5 = tmp_path / "eng.h5"
    cli("extract", strip, "--var", "p:10010000", "--var", "tempf:10010000:2:1", "--start", 0.5,
        "--units", "engineering", "-o", h5)
    with h5py.File(h5) as file:
        p = file["p"]["10010000"]
        assert p.dtype == numpy.float64 and p.attrs["unit"] == "bar"
        assert p.attrs["description"] == telk.describe("p")[0]
        numpy.testing.assert_allclose(p[:], [1.5] * 4, rtol=1e-15)
        tempf = file["tempf/10010000"]
        assert tempf.attrs["multiplier"] == 2 and tempf.attrs["addend"] == 1
        numpy.testing.assert_allclose(tempf[:], [(300.0 + t) / 2 + 1 for t in range(1, 5)])
        assert file.attrs["start"] == 0.5 and file.attrs["units"] == "engineering"


def test_nothing_is_left_on_an_error_and_follow_is_refused(tmp_path):
    strip = tmp_path / "run.txt"
    strip.write_text(strip_text([("time", 0), ("p", 1)], [[0, 1]]))
    with pytest.raises(telk.Error):
        telk.open(strip).to_hdf5(tmp_path / "missing-folder" / "x.h5", "p 1")
    with pytest.raises(telk.Error):
        telk.open(strip).to_hdf5(tmp_path / "x.h5", "p 9")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["run.txt"]
    import subprocess
    from conftest import TELK_CLI
    done = subprocess.run([TELK_CLI, "extract", strip, "--var", "p:1", "--follow", "-o",
                           tmp_path / "f.h5"], capture_output=True, text=True)
    assert done.returncode == 2 and "HDF5" in done.stderr
