"""xarray's backend for every result file the program reads, registered as the engine "telk":

    import xarray
    ds = xarray.open_dataset("run.rst", engine="telk", units="engineering")
    ds["p 555010000"].plot()

`time` is the coordinate (each record's time, read when the file is opened: the axis' length);
each variable is read when its values are first asked for, with every other variable the same
Dataset operation asks for (ds.load(), ds[["a", "b"]].load()) in one reading of the file. The
options are those of Results.read: variables, request, start, end, shift, units, absent.
Imported by xarray only: telk works without xarray.
"""

from __future__ import annotations

import os
import sys
import threading
from typing import Any, Callable, Dict, Iterable, List, Optional

import numpy
import xarray
from xarray.backends import BackendArray, BackendEntrypoint
from xarray.core import indexing

import telk
from telk import _telk

_OPTIONS = ("variables", "request", "start", "end", "shift", "units", "absent")


def _key(item: Any) -> str:
    """An item as read() names its column: "p 555010000", or "alpn-10A01"."""
    return item[0] if item[1] == "" else f"{item[0]} {item[1]}"


class _Store:
    """An opened file and what is read of it, value by value as xarray asks."""

    def __init__(self, run: telk.Results, items: Dict[str, Any], window: Any, units: str,
                 rows: int) -> None:
        self.run = run
        self.items = items  # by the column's name
        self.window = window
        self.units = units
        self.rows = rows  # the time axis' length: room for the values made at once
        self.read: Dict[str, numpy.ndarray] = {}
        self.lock = threading.Lock()

    def values(self, name: str, together: Callable[[], Iterable[str]]) -> numpy.ndarray:
        # Read once with the others asked for in the same operation (`together`, looked for
        # only when a reading is to be made: once per operation, not once per variable);
        # handed over once (xarray keeps what it loads).
        with self.lock:
            if name not in self.read:
                names = [n for n in together() if n in self.items and n not in self.read]
                if name not in names:
                    names.append(name)
                arrays = self.run._file.read(
                    [self.items[n] for n in names], self.window, self.units, ["numpy"],
                    self.rows)[1]
                self.read.update(zip(names, arrays[1:]))
            return self.read.pop(name)


def _asked_together(frame: Any) -> List[str]:
    """The variables of the Dataset operation in progress (ds.load(), ds.to_dataframe()...)
    that asks for a value: the Dataset nearest up the stack. None when a DataArray alone asks
    (ds["a"].values)."""
    while frame is not None:
        owner = frame.f_locals.get("self")
        if isinstance(owner, xarray.Dataset):
            return list(owner.data_vars)
        if isinstance(owner, xarray.DataArray):
            return []
        frame = frame.f_back
    return []


class TelkArray(BackendArray):
    """One variable of a result file, read when its values are first asked for."""

    def __init__(self, store: _Store, name: str, length: int, dtype: numpy.dtype) -> None:
        self.store = store
        self.name = name
        self.shape = (length,)
        self.dtype = dtype

    def __getitem__(self, key: Any) -> numpy.ndarray:
        return indexing.explicit_indexing_adapter(
            key, self.shape, indexing.IndexingSupport.BASIC, self._values)

    def _values(self, key: Any) -> numpy.ndarray:
        asking = sys._getframe(1)
        values = self.store.values(self.name, lambda: _asked_together(asking))
        return numpy.asarray(values, dtype=self.dtype)[key]


def _along_time(data_vars: Dict[str, xarray.Variable], time: xarray.Variable,
                attrs: Dict[str, Any]) -> xarray.Dataset:
    """The Dataset of variables that all lie along `time`. Put together directly where xarray
    has the way to (its constructor checks and merges each variable: a quarter of a second for
    a file's 5,000, and here every one lies along the one axis it would check), else by the
    constructor."""
    axis = xarray.Dataset(coords={"time": time})
    direct = getattr(xarray.Dataset, "_construct_direct", None)
    if direct is not None:
        variables = dict(axis.variables)
        variables.update(data_vars)
        try:
            return direct(variables, set(axis.coords), dict(axis.dims), attrs, dict(axis.xindexes))
        except TypeError:  # another xarray's signature
            pass
    return xarray.Dataset(data_vars, coords={"time": time}, attrs=attrs)


def dataset(run: telk.Results, drop_variables: Optional[Iterable[str]] = None,
            close: bool = True, variables: Any = None, request: Any = None, start: Any = None,
            end: Any = None, shift: Any = None, units: str = "si",
            absent: str = "zero") -> xarray.Dataset:
    """A Dataset of the file's variables (or those of `variables`, `request`), each read when
    its values are first asked for; `close`: whether closing it closes the file."""
    # The time axis (its length): each record's time in the window, no value read, in the
    # reading that also gives the catalogue naming every variable (a restart-plot file's lists
    # are found only by walking its records).
    times = run._time_axis(run._request([], request, start, end, shift, False, absent)[1])
    items, window = run._request(variables, request, start, end, shift, False, absent)
    units = telk._units(units)
    dropped = {drop_variables} if isinstance(drop_variables, str) else set(drop_variables or ())
    by_name = {_key(item): item for item in items}
    by_name = {name: item for name, item in by_name.items() if name not in dropped}
    store = _Store(run, by_name, window, units, len(times))
    shown = run._file.shown_units(list(by_name.values()), units) if by_name else []
    # float32 as stored; float64 where coefficients or units scale (as read() gives them).
    scaled = units != "si"
    data_vars = {}
    descriptions: Dict[str, str] = {}  # by name: a file has many variables of one name
    for (name, item), unit in zip(by_name.items(), shown):
        dtype = numpy.float64 if scaled or item[2] != 1 or item[3] != 0 else numpy.float32
        if item[0] not in descriptions:
            descriptions[item[0]] = run.describe(item[0])[0]
        array = indexing.LazilyIndexedArray(TelkArray(store, name, len(times), numpy.dtype(dtype)))
        data_vars[name] = xarray.Variable(("time",), array,
                                          {"units": unit, "long_name": descriptions[item[0]]})
    time = xarray.Variable(("time",), times, {"units": "s", "long_name": "время"})
    result = _along_time(data_vars, time,
                         {"source": run.path, "kind": run.kind, "units_system": units})
    if close:
        result.set_close(run.close)
    return result


class TelkBackendEntrypoint(BackendEntrypoint):
    """Result files of RELAP5 (restart-plot and strip files), TRACE (XTV), MELCOR, SPECTRA,
    and the program's data files and CSVs, through the program's one door."""

    open_dataset_parameters = ("filename_or_obj", "drop_variables") + _OPTIONS
    description = "RELAP5, TRACE, MELCOR and SPECTRA result files through TELK"
    url = "https://localhost/telk"

    def open_dataset(self, filename_or_obj: Any, *, drop_variables: Any = None,
                     variables: Any = None, request: Any = None, start: Any = None,
                     end: Any = None, shift: Any = None, units: str = "si",
                     absent: str = "zero") -> xarray.Dataset:
        run = telk.open(filename_or_obj)
        try:
            return dataset(run, drop_variables, True, variables, request, start, end, shift,
                           units, absent)
        except BaseException:
            run.close()
            raise

    def guess_can_open(self, filename_or_obj: Any) -> bool:
        if not isinstance(filename_or_obj, (str, os.PathLike)):
            return False
        # A data file names no variable: a Dataset of it needs `variables` named, column by
        # column, so it is opened by engine="telk" only.
        return _telk.kind_of(os.fspath(filename_or_obj)) not in (None, "data")
