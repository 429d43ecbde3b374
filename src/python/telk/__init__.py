"""TELK's readers of RELAP5 (and other) result files, for Python.

    import telk
    with telk.open("rstplt") as run:             # a restart-plot, strip, XTV, MELCOR or SPECTRA
                                                  # plot file, a data or CSV file
        run.catalogue                             # [("p", 555010000), ...]; XTV: ["alpn-10A01", ...]
        columns = run.read(["p 555010000", ("tempf", 555010000)], start=0, end=100)
        frame = run.frame(request="request.i", units="engineering")   # a pandas DataFrame
        run.to_hdf5("run.h5", all=True)

    import xarray
    ds = xarray.open_dataset("rstplt", engine="telk")   # each variable read when it is used

The numbers come from the same readers as the program's windows and telk-cli, so they are
the same, value for value. Reading releases the interpreter: other threads run meanwhile.
"""

from __future__ import annotations

import os
import time as _time
from typing import Any, Dict, Iterator, List, Optional, Sequence, Tuple, Union

from . import _telk

__all__ = ["Error", "VariableNotFoundError", "Results", "open", "describe"]

#: A file that cannot be read (damaged, of no kind the program reads), an empty time window:
#: an OSError with the program's message.
Error = _telk.Error
#: A variable the file does not hold: a telk.Error and a KeyError, naming it.
VariableNotFoundError = _telk.VariableNotFoundError

Variable = Union[str, Tuple[str, Union[int, str]]]


def describe(name: str) -> Tuple[str, str]:
    """What a plot variable is and its SI unit: ("давление в объёме", "Pa")."""
    if not isinstance(name, str):
        raise TypeError("имя переменной - строка")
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
    elif isinstance(variable, tuple):
        raise ValueError(f"переменная {variable!r}: нужно \"имя код\" или (имя, код)")
    else:
        raise TypeError(f"переменная {variable!r}: нужно \"имя код\" или (имя, код)")
    if not code.strip().lstrip("-").isdigit():
        raise ValueError(f"переменная {name} {code}: код - целое число")
    return (name, str(int(code)), 1.0, 0.0)


class Results:
    """A result file opened through the program's one door for result files. A context
    manager: `with telk.open(path) as run:` closes the file at the block's end (close()
    does the same); using it after that is a ValueError, as for Python's own files."""

    def __init__(self, path: Union[str, os.PathLike]) -> None:
        self._path = os.fspath(path)
        self._opened = _telk.Results(self._path)
        self._kind = self._opened.kind
        self._catalogue: Optional[List[Tuple[str, str]]] = None

    def __repr__(self) -> str:
        state = " (закрыт)" if self.closed else ""
        return f"telk.Results({self._path!r}, kind={self._kind!r}){state}"

    def __enter__(self) -> "Results":
        self._file  # a closed file does not open again
        return self

    def __exit__(self, *exception: Any) -> None:
        self.close()

    def close(self) -> None:
        """Lets the file go; closing again does nothing."""
        if self._opened is not None:
            self._opened.close()
            self._opened = None

    @property
    def closed(self) -> bool:
        """Whether close() was called."""
        return self._opened is None

    @property
    def _file(self) -> Any:
        if self._opened is None:
            raise ValueError(f"файл {self._path} закрыт")
        return self._opened

    def refresh(self) -> str:
        """Looks at the file again, as a calculation writing it makes it grow: the catalogue
        is read anew when next asked. "grew", "shrank", "replaced" or "none"."""
        change = self._file.refresh()
        self._catalogue = None
        return change

    def _time_axis(self, window: Any) -> Any:
        """The times of the window's records (as read() gives them), in one reading that also
        gives the catalogue, kept when none is kept yet."""
        times, entries = self._file.time_axis(window)
        if self._catalogue is None and entries is not None:
            self._catalogue = entries
        return times

    def _entries(self) -> List[Tuple[str, str]]:
        # Read once and kept: refresh() reads it anew.
        if self._catalogue is None:
            self._catalogue = self._file.catalogue()
        return self._catalogue

    @property
    def path(self) -> str:
        """The file's path as given."""
        return self._path

    @property
    def kind(self) -> str:
        """"rstplt", "strip", "xtv", "melcor", "spectra", "data" or "csv"."""
        return self._kind

    @property
    def catalogue(self) -> List[Union[str, Tuple[str, int]]]:
        """Every variable of the file's last variable list, in list order: (name, code), or
        the name alone of a variable named so (an XTV channel "alpn-10A01", MELCOR's "CVH-P.1",
        SPECTRA's "CV-100-Tatb-0000"). Read once and kept; refresh() reads it anew."""
        return [(name, int(code)) if code else name for name, code in self._entries()]

    def describe(self, name: str) -> Tuple[str, str]:
        """What a variable is and its unit: as the file says (XTV, MELCOR and SPECTRA files
        give units, MELCOR's the names of volumes and paths), else as telk.describe."""
        if not isinstance(name, str):
            raise TypeError("имя переменной - строка")
        return self._file.describe(name)

    def _request(self, variables, request, start, end, shift, all_variables, absent="zero"):
        items: List[Tuple[str, str, float, float]] = []
        window = {"start": None, "end": None, "shift": 0.0, "absent": _absent(absent)}
        self._file  # a closed file reads nothing
        if request is not None:
            if not isinstance(request, (str, os.PathLike)):
                raise TypeError("request - путь к файлу запроса")
            items, first, last, moved = _telk.read_request(os.fspath(request))
            items = list(items)
            window.update(start=first, end=last, shift=moved)
        if variables is not None:
            if isinstance(variables, (str, tuple)):
                variables = [variables]
            name_only = self._file.naming == "name"
            items += [_item(v, name_only) for v in variables]
        if all_variables or (variables is None and request is None):
            items += [(name, code, 1.0, 0.0) for name, code in self._entries()]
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

    def to_xarray(
        self,
        variables: Optional[Union[Variable, Sequence[Variable]]] = None,
        request: Optional[Union[str, os.PathLike]] = None,
        start: Optional[float] = None,
        end: Optional[float] = None,
        shift: Optional[float] = None,
        units: str = "si",
        absent: str = "zero",
        drop_variables: Optional[Sequence[str]] = None,
    ) -> "xarray.Dataset":  # noqa: F821
        """The histories as an xarray Dataset (as xarray.open_dataset(path, engine="telk")
        gives it): `time` the coordinate, each variable read when its values are first asked
        for, with `units` and `long_name`. The file stays open with this Results."""
        from . import xarray_backend

        return xarray_backend.dataset(self, drop_variables, False, variables, request, start, end,
                                      shift, units, absent)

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
        if not isinstance(path, (str, os.PathLike)):
            raise TypeError("path - путь к файлу HDF5")
        items, window = self._request(variables, request, start, end, shift, all, absent)
        self._file.to_hdf5(os.fspath(path), items, window, _units(units))


def open(path: Union[str, os.PathLike]) -> Results:  # noqa: A001 - the module's verb
    """Opens a result file: a restart-plot, strip, XTV, MELCOR or SPECTRA plot file, the
    program's data file or a CSV with a header. FileNotFoundError for a missing file,
    telk.Error (an OSError) for a damaged one, TypeError for a path that is no path."""
    if not isinstance(path, (str, os.PathLike)):
        raise TypeError("путь к файлу - строка или os.PathLike")
    return Results(path)


def _units(units: str) -> str:
    if not isinstance(units, str):
        raise TypeError("units - \"si\", \"british\" или \"engineering\"")
    return units.lower()


def _absent(absent: str) -> str:
    if not isinstance(absent, str):
        raise TypeError("absent - \"zero\" или \"nan\"")
    return absent.lower()


def _number(what: str, value: Any) -> float:
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"{what}: нужно число, а не {value!r}")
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
