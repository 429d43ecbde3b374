"""xarray opens every kind of result file through the engine "telk": time as the coordinate,
each variable read when its values are asked for, one reading for what one operation asks."""

import numpy
import pytest

import telk
from conftest import shared_file

xarray = pytest.importorskip("xarray")


@pytest.mark.parametrize("relative, variable, unit", [
    ("rstplt/lm_pwr_rstplt.bin", "p 555010000", "Pa"),
    ("stripf/lm_pwr_stripf.txt", "httemp 555002501", "K"),
    ("xtv/test_input.xtv", "pn-10A01", "Pa"),  # the file's "pa", as SI spells it
    ("melcor/sample.ptf", "CVH-P.1", "Pa"),
])
def test_by_engine_and_by_guess_the_values_are_those_of_read(relative, variable, unit):
    path = shared_file(relative)
    want = telk.open(path).read([variable])
    for ds in (xarray.open_dataset(path, engine="telk"), xarray.open_dataset(path)):
        with ds:
            numpy.testing.assert_array_equal(ds["time"].values, want["time"])
            numpy.testing.assert_array_equal(ds[variable].values, want[variable])
            assert ds[variable].dtype == numpy.float32
            assert ds[variable].attrs["units"] == unit
            assert ds[variable].attrs["long_name"] == telk.open(path).describe(variable.split()[0])[0]
            assert ds.attrs["kind"] == telk.open(path).kind


def test_opening_names_every_variable_of_the_catalogue_and_the_times_of_read(shared_run):
    # The times and the names come from one reading of the file when it is opened.
    want = telk.open(shared_run)
    # A list may hold a variable twice (the shared strip file does): a Dataset names it once.
    names = list(dict.fromkeys(c if isinstance(c, str) else f"{c[0]} {c[1]}"
                               for c in want.catalogue))
    times = want.read([names[0]])["time"]
    middle = float(times[len(times) // 2])
    with xarray.open_dataset(shared_run, engine="telk", start=middle) as ds:
        assert list(ds.data_vars) == names
        numpy.testing.assert_array_equal(ds["time"].values,
                                         want.read([names[0]], start=middle)["time"])


def test_the_dataset_is_the_one_xarrays_constructor_makes_and_selects_by_time():
    with xarray.open_dataset(shared_file("melcor/sample.ptf"), engine="telk") as ds:
        public = xarray.Dataset({name: ds[name].variable for name in ds.data_vars},
                                coords={"time": ds["time"].variable}, attrs=ds.attrs)
        xarray.testing.assert_identical(ds, public)
        middle = float(ds["time"][len(ds["time"]) // 2])
        picked = ds["CVH-P.1"].sel(time=slice(middle, None))
        assert float(picked["time"][0]) == middle
        numpy.testing.assert_array_equal(picked.values, ds["CVH-P.1"].values[len(ds["time"]) // 2:])


def test_units_and_descriptions_keywords_and_dropped_variables():
    path = shared_file("melcor/sample.ptf")
    with xarray.open_dataset(path, engine="telk", variables=["CVH-P.1", "CFVALU.201"],
                             units="engineering", start=10, drop_variables="CFVALU.201") as ds:
        assert list(ds.data_vars) == ["CVH-P.1"]
        assert ds["CVH-P.1"].attrs == {"units": "bar", "long_name": "CVH-P.1 — BND-CV001"}
        assert float(ds["time"].min()) > 10  # records strictly after the start
        assert ds["CVH-P.1"].dtype == numpy.float64
        assert abs(float(ds["CVH-P.1"][0]) - 0.9996996) < 1e-6  # 99969.96 Pa in bar


class Counting:
    """The compiled file, each reading counted with the number of its variables."""

    def __init__(self, file, readings):
        self._real, self._readings = file, readings

    def read(self, items, *rest):
        self._readings.append(len(items))
        return self._real.read(items, *rest)

    def time_axis(self, window):
        self._readings.append(0)
        return self._real.time_axis(window)

    def catalogue(self):
        self._readings.append("catalogue")
        return self._real.catalogue()

    def __getattr__(self, name):
        return getattr(self._real, name)


def test_values_are_read_when_asked_for_and_once_for_what_one_operation_asks():
    run = telk.open(shared_file("rstplt/lm_pwr_rstplt.bin"))
    readings = []
    run._opened = Counting(run._opened, readings)
    ds = run.to_xarray()
    assert readings == [0]  # the times alone, and the catalogue in the same reading
    names = list(ds.data_vars)
    assert len(names) > 1000
    ds[names[0]].values
    assert readings == [0, 1]
    pair = ds[[names[1], names[2]]].load()
    assert readings == [0, 1, 2]
    numpy.testing.assert_array_equal(pair[names[2]].values, run.read([names[2]])[names[2]])
    ds.load()
    assert readings[:4] == [0, 1, 2, 1]  # the read() just above
    assert readings[4:] == [len(names)]  # every variable in one reading
    assert not run.closed  # the Results owns its file


def test_closing_the_dataset_closes_the_file():
    ds = xarray.open_dataset(shared_file("melcor/sample.ptf"), engine="telk")
    ds.close()
    with pytest.raises(ValueError, match="закрыт"):
        ds["CVH-P.1"].values


def test_a_file_the_program_does_not_read_is_not_guessed(tmp_path):
    from telk.xarray_backend import TelkBackendEntrypoint

    other = tmp_path / "other.nc"
    other.write_bytes(b"CDF\x01" + bytes(200))
    assert not TelkBackendEntrypoint().guess_can_open(other)
    assert TelkBackendEntrypoint().guess_can_open(shared_file("spectra/six_digit.plt"))
    # A data file names no variable: opened by engine with its columns named, not guessed.
    data = tmp_path / "run.dat"
    data.write_text("  0  15510000\n  0.5  20730754\n")
    assert not TelkBackendEntrypoint().guess_can_open(data)
    with pytest.raises(telk.Error, match="нет имён переменных"):
        xarray.open_dataset(data, engine="telk")
    with xarray.open_dataset(data, engine="telk", variables=["p 555010000"]) as ds:
        numpy.testing.assert_array_equal(ds["p 555010000"].values, [15510000, 20730754])
