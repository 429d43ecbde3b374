"""What the tests of the Python module share: the shared real files, telk-cli, and strip
files written here."""

import csv
import os
import pathlib
import subprocess

import numpy
import pytest

SHARED = pathlib.Path(os.environ.get("TELK_SHARED_DIR", pathlib.Path(__file__).parents[2] / ".." / "shared"))
TELK_CLI = os.environ.get("TELK_CLI", "telk-cli")


def shared_file(relative):
    path = SHARED / relative
    if not path.is_file():
        pytest.skip(f"нет общего файла {path}")
    return path


@pytest.fixture(params=["rstplt/lm_pwr_rstplt.bin", "stripf/lm_pwr_stripf.txt", "xtv/test_input.xtv",
                        "melcor/sample.ptf", "spectra/nine_digit.plt"])
def shared_run(request):
    """The shared restart-plot, strip, XTV, MELCOR and SPECTRA files."""
    return shared_file(request.param)


def cli(*args):
    """Runs telk-cli; its standard output."""
    done = subprocess.run([TELK_CLI, *map(str, args)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stdout


def csv_columns(path):
    """A CSV of telk-cli extract: its titles (units cut off) and its columns as float32."""
    with open(path, newline="") as file:
        rows = list(csv.reader(file))
    titles = [title.split(" [")[0] for title in rows[0]]
    values = numpy.array(rows[1:], dtype=numpy.float32).reshape(len(rows) - 1, len(titles))
    return titles, values


def _block(label, fields, first, rest):
    lines, line, per_line = [], label, first
    on_line = 0
    for field in fields:
        if on_line == per_line:
            lines.append(line)
            line, on_line, per_line = "", 0, rest
        line += field
        on_line += 1
    lines.append(line)
    return "\n".join(lines) + "\n"


def strip_text(variables, records):
    """A strip file as the code writes it: the head of names and codes (("time", 0) first),
    then a block per record."""
    text = "  RELAP5/3.3gl          strip file                05-May-22    09:20:13   \n strip_input\n"
    text += "  plotinf %10d%10d\n" % (len(variables) + 1, 0)
    text += _block("  plotalf ", [("  " + name).ljust(10) for name, _ in variables], 7, 8)
    text += _block("  plotnum ", ["%10d" % code for _, code in variables], 7, 8)
    for record in records:
        text += _block("  plotrec      ", ["%15.6E" % value for value in record], 4, 5)
    return text
