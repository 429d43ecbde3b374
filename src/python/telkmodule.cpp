// The compiled part of the Python module telk: result files opened through the program's
// one door, read into numpy arrays that own the columns the reader made. The Python part
// (telk/__init__.py) names variables, makes DataFrames and follows files on top of it.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "document/datafill.h"
#include "hdf5/hdf5extract.h"
#include "merit/figuretable.h"
#include "merit/filefigures.h"
#include "reading/catalogue.h"
#include "reading/notinfile.h"
#include "reading/timeaxis.h"
#include "request/requestfile.h"
#include "results/resultfiles.h"
#include "shell/error.h"
#include "shell/lettercase.h"
#include "shell/shortestreal.h"
#include "shell/textfile.h"
#include "units/unitsystem.h"
#include "units/variabletable.h"

namespace py = pybind11;

namespace telk {
namespace {

// A variable as Python hands it over: name, code, multiplier, addend.
using TItemSpec = std::tuple<std::string, std::string, double, double>;

// What a reading is asked for: the items and the window (None: every record), and what a
// value absent from a record's list is ("zero" or "nan").
struct TWindow {
  std::optional<double> start, end;
  double shift = 0;
  std::string absent = "zero";
};

// A variable the file does not hold: Python's VariableNotFoundError, both a telk.Error and a
// KeyError, as a mapping raises for a key it lacks.
class TVariableNotFound : public Error {
 public:
  using Error::Error;
};

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Python's own exception for a missing file, its errno and name with it.
[[noreturn]] void NoSuchFile(const std::string& path) {
  const py::object error =
      py::reinterpret_borrow<py::object>(PyExc_FileNotFoundError)(ENOENT, "Файл не найден", path);
  PyErr_SetObject(PyExc_FileNotFoundError, error.ptr());
  throw py::error_already_set();
}

TUnitSystem UnitsOf(const std::string& text) {
  const std::optional<TUnitSystem> system = UnitSystemFromText(text);
  if (!system) {
    throw py::value_error("units: «" + text + "» — нужно \"si\", \"british\" или \"engineering\"");
  }
  return *system;
}

float WindowTime(const char* what, double value) {
  if (std::isnan(value)) throw py::value_error(std::string(what) + ": не число");
  return static_cast<float>(value);
}

TRequest MakeRequest(const std::vector<TItemSpec>& items, const TWindow& window) {
  TRequest request;
  request.StartTime = window.start ? WindowTime("start", *window.start) : -INFINITY;
  request.EndTime = window.end ? WindowTime("end", *window.end) : INFINITY;
  request.ShiftTime = WindowTime("shift", window.shift);
  const std::optional<TAbsent> absent = AbsentFromText(window.absent);
  if (!absent)
    throw py::value_error("absent: «" + window.absent + "» — нужно \"zero\" или \"nan\"");
  request.Absent = *absent;
  if (request.StartTime >= request.EndTime) {
    throw Error("Окно времени пусто: начало " + ShortestDoubleText(request.StartTime) +
                " не раньше конца " + ShortestDoubleText(request.EndTime));
  }
  for (const auto& [name, code, multiplier, addend] : items) {
    if (!std::isfinite(multiplier) || multiplier == 0 || !std::isfinite(addend)) {
      throw py::value_error("множитель и слагаемое " + name + " " + code +
                            " - конечные числа, множитель не ноль");
    }
    request.RequestItems.push_back(
        MakeQueryItem(name, code, static_cast<float>(multiplier), static_cast<float>(addend)));
  }
  return request;
}

// A file's problems and what the reading missed, as an exception.
void CheckReading(const TResultFile& file, const TRequest& request,
                  const TExtractionResult& result) {
  if (result.variableLists == 0) throw Error(NoVariableListMessage(file));
  if (const auto missing = ItemsNotInFile(request, result.itemFound); !missing.empty()) {
    throw TVariableNotFound(NotInFileText(file.Path().string(), missing, true));
  }
}

// What the file's format found wrong (a head's warnings, a cut last record), as Python's
// warnings: the same words the command line prints.
void WarnProblems(const TResultFile& file) {
  for (const std::string& problem : file.Problems()) {
    if (PyErr_WarnEx(PyExc_UserWarning, problem.c_str(), 1) != 0) throw py::error_already_set();
  }
}

// A catalogue as Python has it, the time's aside: (name, code) in list order; the code empty
// for a channel of one name (an XTV file's).
std::vector<std::pair<std::string, std::string>> CatalogueItemsOf(const TCatalogue& catalogue,
                                                                  TNaming naming) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const TRstpltData& entry : catalogue) {
    if (AsciiLower(entry.Name) == "time") continue;
    for (const int32_t code : entry.Codes) {
      const TQuerydata item = CatalogueItem(entry.Name, code, naming);
      items.emplace_back(item.Name, item.CodeText);
    }
  }
  return items;
}

// A column of a table as a numpy array over the table's own memory, kept alive by it.
py::array_t<float> ColumnArray(const std::shared_ptr<const TDataTable>& table, size_t column) {
  const std::span<const float> values = table->Values(column);
  auto* owner = new std::shared_ptr<const TDataTable>(table);
  const py::capsule keep(
      owner, [](void* p) { delete static_cast<std::shared_ptr<const TDataTable>*>(p); });
  return py::array_t<float>({values.size()}, {sizeof(float)}, values.data(), keep);
}

std::pair<std::string, std::string> Describe(const std::string& name) {
  const TVariableInfo* info = FindVariableInfo(name);
  return {std::string(DescribeVariable(name)),
          info != nullptr ? std::string(SiUnit(info->quantity)) : std::string()};
}

class TResults {
 public:
  explicit TResults(const std::string& path) : path_(path) {
    if (!IsFile(path)) NoSuchFile(path);
    file_ = OpenResultFile(path);
  }

  std::string Path() const { return path_; }
  // Lets the file go: what a closed Results holds no more.
  void Close() { file_.reset(); }
  // Looks at the file again (a calculation writing it): "grew", "shrank", "replaced" or "none".
  std::string Refresh() {
    switch (file_->Refresh()) {
      case TFileWindow::Change::Grew:
        return "grew";
      case TFileWindow::Change::Shrank:
        return "shrank";
      case TFileWindow::Change::Replaced:
        return "replaced";
      case TFileWindow::Change::None:
        break;
    }
    return "none";
  }
  // What the file says of the variable (an XTV file's head describes each), else the
  // program's table.
  std::pair<std::string, std::string> DescribeVariableOf(const std::string& name) {
    if (const auto note = file_->Describe(name)) return {note->Description, note->Unit};
    return Describe(name);
  }
  // "name code" for RELAP5's files, "name" for a format whose channels have one name.
  std::string Naming() const { return file_->Naming() == TNaming::NameOnly ? "name" : "name code"; }
  std::string Kind() const { return std::string(ResultFormatOf(file_->Kind()).key); }

  // Every variable of the file's last list, the time's aside: (name, code) in list order; the
  // code empty for a channel of one name (an XTV file's).
  std::vector<std::pair<std::string, std::string>> Catalogue() {
    std::optional<TCatalogue> catalogue;
    {
      py::gil_scoped_release unlocked;
      catalogue = file_->Catalogue();
    }
    if (!catalogue) throw Error(NoVariableListMessage(*file_));
    WarnProblems(*file_);
    return CatalogueItemsOf(*catalogue, file_->Naming());
  }

  // The times of the window's records, as read() gives the time column, and the catalogue
  // of the file's last list (None where the reading came to no list: a table), in one reading
  // of the file: what opening a Dataset of every variable needs.
  std::pair<py::array_t<float>, std::optional<std::vector<std::pair<std::string, std::string>>>>
  TimeAxis(const TWindow& window) {
    const TRequest request = RequestOf({}, window);
    TTimeAxis axis;
    {
      py::gil_scoped_release unlocked;
      axis = ReadTimeAxis(*file_, request);
    }
    WarnProblems(*file_);
    CheckReading(*file_, request, axis.result);
    py::array_t<float> times(static_cast<py::ssize_t>(axis.times.size()));
    std::copy(axis.times.begin(), axis.times.end(), times.mutable_data());
    if (!axis.catalogue) return {std::move(times), std::nullopt};
    return {std::move(times), CatalogueItemsOf(*axis.catalogue, file_->Naming())};
  }

  // The columns: "time" and each item's values, float32 as stored, float64 where the item's
  // coefficients or units scale. Read with the interpreter free for other threads.
  // `importing`: modules imported while the file is read on a thread of its own (numpy, which
  // the arrays need; pandas for a frame): their start and the reading overlap. `rows`: how
  // many rows a time axis read before found (room made for them at once), 0 when unknown.
  std::pair<std::vector<std::string>, std::vector<py::array>> Read(
      const std::vector<TItemSpec>& items, const TWindow& window, const std::string& units,
      const std::vector<std::string>& importing, size_t rows) {
    TRequest request = RequestOf(items, window);
    ApplyUnits(request, UnitsOf(units));
    const TRequest stored = StoredRequest(request);
    auto table = std::make_shared<TDataTable>();
    TExtractionResult result;
    std::exception_ptr failed;
    std::thread reading([&] {
      try {
        result = FillDataTable(*file_, stored, '.', *table, {}, rows);
      } catch (...) {
        failed = std::current_exception();
      }
    });
    const auto join = [&] {
      py::gil_scoped_release unlocked;
      reading.join();
    };
    try {
      for (const std::string& module : importing) py::module_::import(module.c_str());
    } catch (...) {
      join();
      throw;
    }
    join();
    if (failed) std::rethrow_exception(failed);
    WarnProblems(*file_);
    CheckReading(*file_, request, result);
    // A column taken as stored that some list did not hold (a restart's changed list) gets
    // its marks replaced in the table itself, before any array is made over the table's
    // memory: a copy of it would double the memory a long run's reading takes.
    for (size_t k = 0; k < request.RequestItems.size() && k < result.itemAbsent.size(); ++k) {
      if (IsScaled(request.RequestItems[k]) || !result.itemAbsent[k]) continue;
      for (float& value : table->MutableValues(k + 1))
        value = ShownStoredValue(value, request.Absent);
    }
    std::vector<std::string> names{"time"};
    std::vector<py::array> arrays{ColumnArray(table, 0)};
    for (size_t k = 0; k < request.RequestItems.size(); ++k) {
      const TQuerydata& item = request.RequestItems[k];
      names.push_back(item.DisplayText);
      if (!IsScaled(item)) {
        arrays.push_back(ColumnArray(table, k + 1));  // over the table's memory
        continue;
      }
      const std::span<const float> values = table->Values(k + 1);
      py::array_t<double> scaled(values.size());
      double* out = scaled.mutable_data();
      for (size_t r = 0; r < values.size(); ++r)
        out[r] = ShownValue(values[r], item, request.Absent);
      arrays.push_back(std::move(scaled));
    }
    return {std::move(names), std::move(arrays)};
  }

  // The figures of telk-cli stats: its header and a row of texts per item.
  std::pair<std::vector<std::string>, std::vector<std::vector<std::string>>> Stats(
      const std::vector<TItemSpec>& items, const TWindow& window, const std::string& units,
      const std::vector<double>& cross, double steady) {
    if (std::isnan(steady) || steady < 0) throw py::value_error("steady: не отрицательное число");
    for (const double value : cross) {
      if (!std::isfinite(value)) throw py::value_error("cross: конечные числа");
    }
    TRequest request = RequestOf(items, window);
    ApplyUnits(request, UnitsOf(units));
    TFileFigures read;
    {
      py::gil_scoped_release unlocked;
      read = ReadFileFigures(*file_, request, cross, steady);
    }
    TExtractionResult result = read.result;
    result.itemFound = read.found;
    WarnProblems(*file_);
    CheckReading(*file_, request, result);
    std::vector<std::string> crossTexts;
    for (const double value : cross) crossTexts.push_back(ShortestDoubleText(value));
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < request.RequestItems.size(); ++k) {
      if (!read.figures[k]) {
        throw Error("В окне времени нет ни одной записи (записей в файле: " +
                    std::to_string(read.result.records) + ")");
      }
      rows.push_back(
          FigureFields(request.RequestItems[k].DisplayText, *read.figures[k], steady > 0));
    }
    return {FigureHeader(crossTexts, steady > 0), std::move(rows)};
  }

  void ToHdf5(const std::string& path, const std::vector<TItemSpec>& items, const TWindow& window,
              const std::string& units) {
    TRequest request = RequestOf(items, window);
    const TUnitSystem system = UnitsOf(units);
    const std::vector<std::string> unitTexts = ApplyUnits(request, system);
    {
      py::gil_scoped_release unlocked;
      ExtractToHdf5(
          *file_, request, units == "si" ? std::vector<std::string>() : unitTexts, units, path,
          [&](const TExtractionResult& result) { CheckReading(*file_, request, result); });
    }
    WarnProblems(*file_);
  }

  // The unit each item's values are shown in: the file's or the program's, in the system.
  std::vector<std::string> ShownUnits(const std::vector<TItemSpec>& items,
                                      const std::string& units) {
    TRequest request = RequestOf(items, TWindow{});
    return ApplyUnits(request, UnitsOf(units));
  }

 private:
  // The request of the items and window, its items named as the file names them.
  TRequest RequestOf(const std::vector<TItemSpec>& items, const TWindow& window) const {
    TRequest request = MakeRequest(items, window);
    NameItemsAs(file_->Naming(), request);
    return request;
  }

  // The request's items in the unit system, each known by the program's table or by what the
  // file says of it (an XTV file's units).
  std::vector<std::string> ApplyUnits(TRequest& request, TUnitSystem system) {
    return ApplyUnitsOfFile(*file_, system, request);
  }

  std::string path_;
  std::unique_ptr<TResultFile> file_;
};

// Follows a file being written: each poll gives the rows it gained since the last.
class TFollower {
 public:
  TFollower(const std::string& path, const std::vector<TItemSpec>& items, const TWindow& window)
      : request_(MakeRequest(items, window)), fill_(path, request_, '.') {
    py::gil_scoped_release unlocked;
    NameItemsAs(fill_.File().Naming(), request_);
    fill_.Fill(table_);
  }

  // The rows not given yet: "time" and each item's values (copies, small); none when the
  // file gained nothing. A file replaced or cut shorter is read anew and given from its start.
  std::optional<std::pair<std::vector<std::string>, std::vector<py::array>>> Poll() {
    {
      py::gil_scoped_release unlocked;
      if (fill_.Refresh(table_) == TFollowedFill::TRefresh::Refilled) given_ = 0;
    }
    const size_t rows = table_.DataRows();
    if (rows <= given_) return std::nullopt;
    std::vector<std::string> names{"time"};
    for (const TQuerydata& item : request_.RequestItems) names.push_back(item.DisplayText);
    std::vector<py::array> arrays;
    for (size_t column = 0; column < names.size(); ++column) {
      const std::span<const float> values = table_.Values(column);
      const size_t end = std::min(rows, values.size());
      const size_t begin = std::min(given_, end);
      py::array_t<float> part(end - begin);
      std::copy(values.begin() + static_cast<std::ptrdiff_t>(begin),
                values.begin() + static_cast<std::ptrdiff_t>(end), part.mutable_data());
      arrays.push_back(std::move(part));
    }
    given_ = rows;
    return std::pair(std::move(names), std::move(arrays));
  }

 private:
  TRequest request_;
  TFollowedFill fill_;
  TDataTable table_;
  size_t given_ = 0;
};

// The items and window of a request file (Instrip), as the window's fill reads them.
std::tuple<std::vector<TItemSpec>, double, double, double> ReadRequest(const std::string& path) {
  if (!IsFile(path)) NoSuchFile(path);
  TRequest request;
  if (!ReadRequestFile(ReadTextFile(path), ',', request)) {
    throw Error("В файле запроса " + path + " нет строки заголовка (\"=\")");
  }
  std::vector<TItemSpec> items;
  for (const TQuerydata& item : request.RequestItems) {
    items.emplace_back(item.Name, item.CodeText, item.Multiplier, item.Addend);
  }
  return {items, request.StartTime, request.EndTime, request.ShiftTime};
}

}  // namespace
}  // namespace telk

PYBIND11_MODULE(_telk, m) {
  using namespace telk;
  m.doc() = "The compiled part of telk: result files read through the program's own readers.";
  // A file that cannot be read is an OSError, as h5py and netCDF4 raise it.
  static py::exception<Error> error(m, "Error", PyExc_OSError);
  static py::handle notFound =
      PyErr_NewException("telk.VariableNotFoundError",
                         py::make_tuple(error, py::handle(PyExc_KeyError)).ptr(), nullptr);
  m.attr("VariableNotFoundError") = notFound;
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const TVariableNotFound& e) {
      PyErr_SetString(notFound.ptr(), e.what());
    } catch (const Error& e) {
      PyErr_SetString(error.ptr(), e.what());
    }
  });

  py::class_<TWindow>(m, "Window")
      .def(py::init([](std::optional<double> start, std::optional<double> end, double shift,
                       std::string absent) {
             return TWindow{start, end, shift, std::move(absent)};
           }),
           py::arg("start") = py::none(), py::arg("end") = py::none(), py::arg("shift") = 0.0,
           py::arg("absent") = "zero");

  py::class_<TResults>(m, "Results")
      .def(py::init<const std::string&>(), py::arg("path"))
      .def_property_readonly("path", &TResults::Path)
      .def_property_readonly("kind", &TResults::Kind)
      .def_property_readonly("naming", &TResults::Naming)
      .def("close", &TResults::Close)
      .def("refresh", &TResults::Refresh)
      .def("shown_units", &TResults::ShownUnits, py::arg("items"), py::arg("units"))
      .def("catalogue", &TResults::Catalogue)
      .def("time_axis", &TResults::TimeAxis, py::arg("window"))
      .def("describe", &TResults::DescribeVariableOf, py::arg("name"))
      .def("read", &TResults::Read, py::arg("items"), py::arg("window"), py::arg("units"),
           py::arg("importing"), py::arg("rows") = 0)
      .def("stats", &TResults::Stats, py::arg("items"), py::arg("window"), py::arg("units"),
           py::arg("cross"), py::arg("steady"))
      .def("to_hdf5", &TResults::ToHdf5, py::arg("path"), py::arg("items"), py::arg("window"),
           py::arg("units"));

  py::class_<TFollower>(m, "Follower")
      .def(py::init<const std::string&, const std::vector<TItemSpec>&, const TWindow&>(),
           py::arg("path"), py::arg("items"), py::arg("window"))
      .def("poll", &TFollower::Poll);

  m.def("read_request", &ReadRequest, py::arg("path"));
  m.def("describe", &Describe, py::arg("name"));
  // The kind of a file the door reads ("rstplt", "melcor"...): a calculation whose head gives a
  // variable list, or a table; None for any other file (one the door would take for a
  // restart-plot file only because it is binary, a netCDF file say).
  m.def(
      "kind_of",
      [](const std::string& path) -> std::optional<std::string> {
        try {
          if (!IsFile(path)) return std::nullopt;
          const std::unique_ptr<TResultFile> file = OpenResultFile(path);
          if (IsCalculation(file->Kind()) && !file->FirstCatalogue()) return std::nullopt;
          return std::string(ResultFormatOf(file->Kind()).key);
        } catch (const Error&) {
          return std::nullopt;
        }
      },
      py::arg("path"));
}
