"""Every fault is a Python exception, never a crash of the interpreter."""

import threading
import time

import numpy
import pytest

import telk
from conftest import shared_file, strip_text


@pytest.fixture
def strip(tmp_path):
    path = tmp_path / "run.txt"
    path.write_text(strip_text([("time", 0), ("p", 1)], [[0, 1], [1, 2]]))
    return path


def test_the_faults_and_their_exceptions(strip, tmp_path):
    damaged = tmp_path / "damaged.bin"
    damaged.write_bytes(shared_file("rstplt/lm_pwr_rstplt.bin").read_bytes()[:300])
    garbage = tmp_path / "garbage.bin"
    garbage.write_bytes(bytes(range(256)) * 8)
    run = telk.open(strip)
    cases = [
        (lambda: telk.open(tmp_path / "absent"), FileNotFoundError, "absent"),
        (lambda: telk.open(garbage).read(), telk.Error, ""),
        (lambda: telk.open(damaged).read(all=True), telk.Error, ""),
        (lambda: run.read("p 2"), telk.Error, "p 2"),
        (lambda: run.read("p 1", start=5, end=1), telk.Error, "Окно"),
        (lambda: run.read("p"), ValueError, "p"),
        (lambda: run.read(("p", "x")), ValueError, "код"),
        (lambda: run.read("p 1", start="0"), TypeError, "start"),
        (lambda: run.read("p 1", units="metric"), ValueError, "metric"),
        (lambda: run.stats("p 1", steady=-1), ValueError, "steady"),
        (lambda: run.read(request=tmp_path / "no-request.i"), FileNotFoundError, ""),
        (lambda: telk.open(None), TypeError, ""),
    ]
    for call, kind, words in cases:
        with pytest.raises(kind, match=words):
            call()


def test_another_thread_runs_while_one_reads(tmp_path):
    path = tmp_path / "long.txt"
    records = numpy.arange(40000 * 30, dtype=numpy.float32).reshape(40000, 30)
    records[:, 0] = numpy.arange(40000)
    path.write_text(strip_text([("time", 0)] + [("p", k) for k in range(1, 30)], records.tolist()))
    run = telk.open(path)
    done = threading.Event()
    counted = []

    def count():
        n = 0
        while not done.is_set():
            n += 1
        counted.append(n)

    counter = threading.Thread(target=count)
    counter.start()
    started = time.monotonic()
    columns = run.read()
    took = time.monotonic() - started
    done.set()
    counter.join()
    assert len(columns["time"]) == 40000
    # while the reader worked, the counting thread had the interpreter
    assert counted[0] > 1000, (counted, took)


def test_a_file_being_written_is_followed(tmp_path):
    path = tmp_path / "growing.txt"
    head = strip_text([("time", 0), ("p", 1)], [[0, 10], [1, 11]])
    path.write_text(head)
    rows = telk.open(path).follow("p 1", interval=0.01, idle=0.3)
    first = next(rows)
    numpy.testing.assert_array_equal(first["p 1"], [10, 11])
    with open(path, "a") as file:
        file.write(strip_text([("time", 0), ("p", 1)], [[2, 12]]).split("  plotrec")[0][:0])
        file.write("  plotrec       2.000000E+00   1.200000E+01\n")
    second = next(rows)
    numpy.testing.assert_array_equal(second["time"], [2])
    assert list(rows) == []  # then quiet: the generator ends


def test_a_file_cut_while_it_is_read_gives_records_or_an_exception(tmp_path):
    path = tmp_path / "cut.txt"
    records = numpy.zeros((30000, 20), dtype=numpy.float32)
    records[:, 0] = numpy.arange(30000)
    path.write_text(strip_text([("time", 0)] + [("p", k) for k in range(1, 20)], records.tolist()))
    size = path.stat().st_size
    for delay in (0.0, 0.01, 0.05):
        run = telk.open(path)
        cutter = threading.Timer(delay, lambda: open(path, "r+b").truncate(size // 3))
        cutter.start()
        try:
            columns = run.read()
            times = columns["time"]
            assert numpy.array_equal(times, numpy.arange(len(times)))  # whole records only
        except telk.Error:
            pass
        cutter.join()
        path.write_text(strip_text([("time", 0)] + [("p", k) for k in range(1, 20)],
                                   records.tolist()))


def test_a_heads_warning_is_a_python_warning(tmp_path):
    # The head says 4 variables, its list holds 1: the words telk-cli prints, as a warning.
    path = tmp_path / "said.txt"
    text = strip_text([("time", 0), ("p", 1)], [[0, 1], [1, 2]])
    path.write_text(text.replace("  plotinf          3", "  plotinf          5", 1))
    with pytest.warns(UserWarning, match="plotinf называет 4 переменных, в перечне их 2"):
        columns = telk.open(path).read("p 1")
    numpy.testing.assert_array_equal(columns["p 1"], [1, 2])
    with pytest.warns(UserWarning, match="plotinf называет"):
        telk.open(path).stats("p 1")
