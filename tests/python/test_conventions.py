"""The module keeps Python's conventions: a context manager that closes, the exception types
Python and h5py raise, a catalogue read once."""

import struct

import pytest

import telk
from conftest import shared_file


def test_with_closes_and_a_closed_file_is_a_value_error():
    path = shared_file("melcor/sample.ptf")
    with telk.open(path) as run:
        assert not run.closed
        assert run.read(["CFVALU.201"])["CFVALU.201"][-1] == 10
    assert run.closed and "закрыт" in repr(run)
    for use in (lambda: run.catalogue, lambda: run.read(), lambda: run.describe("CVH-P.1"),
                lambda: run.stats(), lambda: run.refresh(), lambda: run.__enter__()):
        with pytest.raises(ValueError, match="закрыт"):
            use()
    run.close()  # again: nothing
    assert run.kind == "melcor"  # what it was stays known


def damaged_ptf(path):
    """A MELCOR file whose second record's length words disagree."""
    record = lambda body: struct.pack("<i", len(body)) + body + struct.pack("<i", len(body))
    data = record(b"./*/") + record(b"TITL")
    path.write_bytes(data + struct.pack("<i", 10) + b"TITLE TEXT" + struct.pack("<i", 9))
    return path


@pytest.mark.parametrize("call, raised, also", [
    (lambda run, tmp: telk.open(None), TypeError, None),
    (lambda run, tmp: run.read(start="0"), TypeError, None),
    (lambda run, tmp: run.read(variables=[1.5]), TypeError, None),
    (lambda run, tmp: run.describe(3), TypeError, None),
    (lambda run, tmp: run.read(units=1), TypeError, None),
    (lambda run, tmp: run.read(units="imperial"), ValueError, None),
    (lambda run, tmp: run.read(absent="none"), ValueError, None),
    (lambda run, tmp: run.read(start=float("nan")), ValueError, None),
    (lambda run, tmp: telk.open(tmp / "missing.rst"), FileNotFoundError, OSError),
    (lambda run, tmp: telk.open(damaged_ptf(tmp / "damaged.ptf")).read(), telk.Error, OSError),
    (lambda run, tmp: run.read(["CVH-P.9"]), telk.VariableNotFoundError, KeyError),
])
def test_each_mistake_raises_what_python_raises(tmp_path, call, raised, also):
    run = telk.open(shared_file("melcor/sample.ptf"))
    with pytest.raises(raised) as caught:
        call(run, tmp_path)
    if also is not None:
        assert isinstance(caught.value, also)


def test_a_missing_variable_is_caught_as_a_key_error_naming_it():
    run = telk.open(shared_file("melcor/sample.ptf"))
    try:
        run.read(["CVH-P.1", "CVH-P.9"])
    except KeyError as error:  # as a mapping's missing key
        assert isinstance(error, telk.Error)
        assert "CVH-P.9" in str(error) and "CVH-P.1" not in str(error)
    else:
        pytest.fail("no KeyError")


def test_the_catalogue_is_read_once_and_again_after_refresh():
    run = telk.open(shared_file("rstplt/lm_pwr_rstplt.bin"))
    scans = []

    class Counting:
        def __init__(self, file):
            self._real = file

        def catalogue(self):
            scans.append(1)
            return self._real.catalogue()

        def __getattr__(self, name):
            return getattr(self._real, name)

    run._opened = Counting(run._opened)
    first = run.catalogue
    assert run.catalogue == first
    everything = run.read()  # every variable: from the catalogue kept
    assert len(everything) == len(first) + 1
    assert len(scans) == 1
    assert run.refresh() == "none"
    assert run.catalogue == first
    assert len(scans) == 2
