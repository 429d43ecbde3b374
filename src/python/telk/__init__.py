"""TELK's readers of RELAP5 (and other) result files, for Python.

    import telk
    run = telk.open("rstplt")                    # a restart-plot, strip, XTV, MELCOR or SPECTRA
                                                  # plot file, a data or CSV file
    run.catalogue                                 # [("p", 555010000), ...]; XTV: ["alpn-10A01", ...]
    columns = run.read(["p 555010000", ("tempf", 555010000)], start=0, end=100)
    frame = run.frame(request="request.i", units="engineering")   # a pandas DataFrame
    run.to_hdf5("run.h5", all=True)

The numbers come from the same readers as the program's windows and telk-cli, so they are
the same, value for value. Reading releases the interpreter: other threads run meanwhile.
"""

from __future__ import annotations

import os
import time as _time
from typing import Any, Dict, Iterator, List, Optional, Sequence, Tuple, Union

from . import _telk

__all__ = ["Error", "Results", "open", "describe"]

#: A damaged file, a variable not in the file, an empty time window: the program's message.
Error = _telk.Error

Variable = Union[str, Tuple[str, Union[int, str]]]


def describe(name: str) -> Tuple[str, str]:
    """What a plot variable is and its SI unit: ("давление в объёме", "Pa")."""
    if not isinstance(name, str):
        raise ValueError("имя переменной - строка")
    return _telk.describe(name)


def _item(variable: Variable, name_only: bool = False) -> Tuple[str, str, float, float]:
    """A variable named "p 555010000", ("p", 555010000) or ("p", "555010000"); in a file whose
    channels have one name (an XTV file's), "alpn-10A01" too."""
    if isinstance(variable, str):
        parts = variable.split()
        if name_only and len(parts) == 1:
            return (parts[0], "", 1.0, 0.0)
        if len(parts) != 2:
            raise ValueError(f"переменная «{variable}»: нужно имя и код через пробел")
        name, code = parts
    elif isinstance(variable, tuple) and len(variable) == 2 and isinstance(variable[0], str):
        name, code = variable[0], str(variable[1])
    else:
        raise ValueError(f"переменная {variable!r}: нужно \"имя код\" или (имя, код)")
    if not code.strip().lstrip("-").isdigit():
        raise ValueError(f"переменная {name} {code}: код - целое число")
    return (name, str(int(code)), 1.0, 0.0)


class Results:
    """A result file opened through the program's one door for result files."""

    def __init__(self, path: Union[str, os.PathLike]) -> None:
        self._path = os.fspath(path)
        self._file = _telk.Results(self._path)

    def __repr__(self) -> str:
        return f"telk.Results({self._path!r}, kind={self.kind!r})"

    @property
    def path(self) -> str:
        """The file's path as given."""
        return self._path

    @property
    def kind(self) -> str:
        """"rstplt", "strip", "xtv", "melcor", "spectra", "data" or "csv"."""
        return self._file.kind

    @property
    def catalogue(self) -> List[Union[str, Tuple[str, int]]]:
        """Every variable of the file's last variable list, in list order: (name, code), or
        the name alone of a variable named so (an XTV channel "alpn-10A01", MELCOR's "CVH-P.1",
        SPECTRA's "CV-100-Tatb-0000")."""
        return [(name, int(code)) if code else name for name, code in self._file.catalogue()]

    def describe(self, name: str) -> Tuple[str, str]:
        """What a variable is and its unit: as the file says (XTV, MELCOR and SPECTRA files
        give units, MELCOR's the names of volumes and paths), else as telk.describe."""
        return self._file.describe(name)

    def _request(self, variables, request, start, end, shift, all_variables, absent="zero"):
        items: List[Tuple[str, str, float, float]] = []
        window = {"start": None, "end": None, "shift": 0.0, "absent": _absent(absent)}
        if request is not None:
            items, first, last, moved = _telk.read_request(os.fspath(request))
            items = list(items)
            window.update(start=first, end=last, shift=moved)
        if variables is not None:
            if isinstance(variables, (str, tuple)):
                variables = [variables]
            name_only = self._file.naming == "name"
            items += [_item(v, name_only) for v in variables]
        if all_variables or (variables is None and request is None):
            items += [(name, code, 1.0, 0.0) for name, code in self._file.catalogue()]
        for key, value in (("start", start), ("end", end)):
            if value is not None:
                window[key] = _number(key, value)
        if shift is not None:
            window["shift"] = _number("shift", shift)
        return items, _telk.Window(**window)

    def read(
        self,
        variables: Optional[Union[Variable, Sequence[Variable]]] = None,
        request: Optional[Union[str, os.PathLike]] = None,
        start: Optional[float] = None,
        end: Optional[float] = None,
        shift: Optional[float] = None,
        units: str = "si",
        all: bool = False,
        absent: str = "zero",
    ) -> Dict[str, Any]:
        """The time histories: a dict of "time" and then "NAME CODE" to numpy arrays.

        variables: "p 555010000", ("p", 555010000) or a list of them; request: a request
        file (its items, coefficients and time window); neither: every variable of the file.
        start, end: the window (records strictly between); shift: added to the times.
        units: "si" (as stored), "british" or "engineering". An array is float32 as stored,
        over the reader's own memory; float64 where coefficients or units scale it.
        absent: where a record's variable list does not hold a variable (a restart's changed
        list), "zero" gives 0 as telk-cli's data files and CSVs do, "nan" gives NaN; never
        scaled by the coefficients or units.
        """
        return self._columns(("numpy",), variables, request, start, end, shift, units, all,
                             absent)

    def frame(self, *args: Any, **kwargs: Any) -> "pandas.DataFrame":  # noqa: F821
        """The same as read(), as a pandas DataFrame indexed by time."""
        columns = self._columns(("numpy", "pandas"), *args, **kwargs)
        import pandas

        index = pandas.Index(columns.pop("time"), name="time")
        return pandas.DataFrame(columns, index=index, copy=False)

    def _columns(
        self,
        importing: Tuple[str, ...],
        variables: Optional[Union[Variable, Sequence[Variable]]] = None,
        request: Optional[Union[str, os.PathLike]] = None,
        start: Optional[float] = None,
        end: Optional[float] = None,
        shift: Optional[float] = None,
        units: str = "si",
        all: bool = False,
        absent: str = "zero",
    ) -> Dict[str, Any]:
        # The modules the caller needs next are imported while the file is read: numpy's
        # start alone takes about as long as reading a gigabyte.
        items, window = self._request(variables, request, start, end, shift, all, absent)
        names, arrays = self._file.read(items, window, _units(units), list(importing))
        return dict(zip(names, arrays))

    def stats(
        self,
        variables: Optional[Union[Variable, Sequence[Variable]]] = None,
        request: Optional[Union[str, os.PathLike]] = None,
        start: Optional[float] = None,
        end: Optional[float] = None,
        shift: Optional[float] = None,
        units: str = "si",
        all: bool = False,
        cross: Sequence[float] = (),
        steady: float = 0.0,
        frame: bool = True,
    ) -> Any:
        """The figures of telk-cli stats (peaks, crossings, integrals, drift) per variable.

        A pandas DataFrame indexed by variable (frame=True), or a dict of column to list;
        the columns and their names are those of telk-cli stats, numbers as numbers.
        """
        items, window = self._request(variables, request, start, end, shift, all)
        if isinstance(cross, (int, float)):
            cross = [cross]
        header, rows = self._file.stats(
            items, window, _units(units), [_number("cross", c) for c in cross],
            _number("steady", steady))
        table: Dict[str, list] = {name: [] for name in header}
        for row in rows:
            for name, text in zip(header, row):
                table[name].append(text if name == header[0] else _figure(text))
        if not frame:
            return table
        import pandas

        return pandas.DataFrame(table).set_index(header[0])

    def follow(
        self,
        variables: Optional[Union[Variable, Sequence[Variable]]] = None,
        request: Optional[Union[str, os.PathLike]] = None,
        start: Optional[float] = None,
        end: Optional[float] = None,
        shift: Optional[float] = None,
        all: bool = False,
        interval: float = 1.0,
        idle: float = 10.0,
    ) -> Iterator[Dict[str, Any]]:
        """Rows of a file a calculation is writing, as they come: first what it holds, then
        each time it grows, a dict as read() gives (float32 as stored). Ends when the file has
        not grown for `idle` seconds; a file replaced or cut shorter is given anew."""
        interval = _number("interval", interval)
        idle = _number("idle", idle)
        if interval <= 0 or idle < 0:
            raise ValueError("interval > 0, idle >= 0")
        items, window = self._request(variables, request, start, end, shift, all)
        follower = _telk.Follower(self._path, items, window)
        quiet_since = _time.monotonic()
        while True:
            rows = follower.poll()
            if rows is not None:
                quiet_since = _time.monotonic()
                yield dict(zip(*rows))
            elif _time.monotonic() - quiet_since >= idle:
                return
            else:
                _time.sleep(interval)

    def to_hdf5(
        self,
        path: Union[str, os.PathLike],
        variables: Optional[Union[Variable, Sequence[Variable]]] = None,
        request: Optional[Union[str, os.PathLike]] = None,
        start: Optional[float] = None,
        end: Optional[float] = None,
        shift: Optional[float] = None,
        units: str = "si",
        all: bool = False,
        absent: str = "zero",
    ) -> None:
        """Writes the histories into an HDF5 file as telk-cli extract -o NAME.h5 does:
        /time and /NAME/CODE, with their description, unit, multiplier and addend; absent as
        read() takes it."""
        items, window = self._request(variables, request, start, end, shift, all, absent)
        self._file.to_hdf5(os.fspath(path), items, window, _units(units))


def open(path: Union[str, os.PathLike]) -> Results:  # noqa: A001 - the module's verb
    """Opens a result file: a restart-plot, strip, XTV, MELCOR or SPECTRA plot file, the
    program's data file or a CSV with a header. FileNotFoundError for a missing file, telk.Error for a damaged one."""
    if not isinstance(path, (str, os.PathLike)):
        raise ValueError("путь к файлу - строка или os.PathLike")
    return Results(path)


def _units(units: str) -> str:
    if not isinstance(units, str):
        raise ValueError("units - \"si\", \"british\" или \"engineering\"")
    return units.lower()


def _absent(absent: str) -> str:
    if not isinstance(absent, str):
        raise ValueError("absent - \"zero\" или \"nan\"")
    return absent.lower()


def _number(what: str, value: Any) -> float:
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise ValueError(f"{what}: нужно число, а не {value!r}")
    return float(value)


def _figure(text: str) -> Any:
    if text == "":
        return float("nan")
    try:
        return int(text)
    except ValueError:
        pass
    try:
        return float(text)
    except ValueError:
        return text
