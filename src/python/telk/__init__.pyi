import os
from typing import Any, Dict, Iterator, List, Literal, Optional, Sequence, Tuple, Union

import numpy
import pandas

class Error(OSError): ...
class VariableNotFoundError(Error, KeyError): ...

Variable = Union[str, Tuple[str, Union[int, str]]]
Variables = Optional[Union[Variable, Sequence[Variable]]]
PathLike = Union[str, os.PathLike]

def describe(name: str) -> Tuple[str, str]: ...
def open(path: PathLike) -> Results: ...

Kind = Literal["rstplt", "strip", "xtv", "melcor", "spectra", "data", "csv"]

class Results:
    def __init__(self, path: PathLike) -> None: ...
    def __enter__(self) -> Results: ...
    def __exit__(self, *exception: Any) -> None: ...
    def close(self) -> None: ...
    @property
    def closed(self) -> bool: ...
    def refresh(self) -> Literal["grew", "shrank", "replaced", "none"]: ...
    @property
    def path(self) -> str: ...
    @property
    def kind(self) -> Kind: ...
    @property
    def catalogue(self) -> List[Union[str, Tuple[str, int]]]: ...
    def describe(self, name: str) -> Tuple[str, str]: ...
    def read(
        self,
        variables: Variables = ...,
        request: Optional[PathLike] = ...,
        start: Optional[float] = ...,
        end: Optional[float] = ...,
        shift: Optional[float] = ...,
        units: str = ...,
        all: bool = ...,
        absent: Literal["zero", "nan"] = ...,
    ) -> Dict[str, numpy.ndarray]: ...
    def frame(
        self,
        variables: Variables = ...,
        request: Optional[PathLike] = ...,
        start: Optional[float] = ...,
        end: Optional[float] = ...,
        shift: Optional[float] = ...,
        units: str = ...,
        all: bool = ...,
        absent: Literal["zero", "nan"] = ...,
    ) -> pandas.DataFrame: ...
    def stats(
        self,
        variables: Variables = ...,
        request: Optional[PathLike] = ...,
        start: Optional[float] = ...,
        end: Optional[float] = ...,
        shift: Optional[float] = ...,
        units: str = ...,
        all: bool = ...,
        cross: Sequence[float] = ...,
        steady: float = ...,
        frame: bool = ...,
    ) -> Any: ...
    def follow(
        self,
        variables: Variables = ...,
        request: Optional[PathLike] = ...,
        start: Optional[float] = ...,
        end: Optional[float] = ...,
        shift: Optional[float] = ...,
        all: bool = ...,
        interval: float = ...,
        idle: float = ...,
    ) -> Iterator[Dict[str, numpy.ndarray]]: ...
    def to_hdf5(
        self,
        path: PathLike,
        variables: Variables = ...,
        request: Optional[PathLike] = ...,
        start: Optional[float] = ...,
        end: Optional[float] = ...,
        shift: Optional[float] = ...,
        units: str = ...,
        all: bool = ...,
        absent: Literal["zero", "nan"] = ...,
    ) -> None: ...
    def to_xarray(
        self,
        variables: Variables = ...,
        request: Optional[PathLike] = ...,
        start: Optional[float] = ...,
        end: Optional[float] = ...,
        shift: Optional[float] = ...,
        units: str = ...,
        absent: Literal["zero", "nan"] = ...,
        drop_variables: Optional[Sequence[str]] = ...,
    ) -> Any: ...
