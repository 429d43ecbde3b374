/*
 * Turns the command-line selection options into a TRequest and runs a request over a result file.
 * RequestFromOptions starts from a request file or an unbounded window. It appends one item per
 * --var through VariableOption and, when asked, the catalogue's items through AddCatalogueItems.
 * It then lets --start, --shift, --end and --absent override the window. ScanRows runs a request
 * through the file's reading and flattens every record into one float vector; OpenOrThrow and
 * ReportProblems are thin helpers around the result file.
 */
#include "cli/requestoptions.h"

#include "cli/numberoption.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "reading/catalogue.h"
#include "request/requestfile.h"
#include "results/resultfiles.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"

namespace telk::cli {
namespace {

// --var NAME:CODE[:MULTIPLIER[:ADDEND]], or a channel's one name (an XTV file's, "alpn-10A01",
// "alpn-10A01::2:1" with coefficients). A code is a whole number, written as it reads.
TQuerydata VariableOption(const std::string& spec) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t colon = spec.find(':', from);
    // When no colon is left, colon is npos and the count colon - from wraps to a huge value, so
    // substr takes the rest of the text; the last part is always pushed, even an empty one after a
    // trailing colon.
    parts.push_back(spec.substr(from, colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  // A bare channel name gets an empty code part: "alpn-10A01" becomes {"alpn-10A01", ""}, which
  // counts as code 0 for the check below but stays empty in the item.
  if (parts.size() == 1) parts.emplace_back();
  const std::optional<int32_t> code =
      parts[1].empty() ? std::optional<int32_t>(0) : ParseInt(parts[1]);
  // An input like "a:b:c:d:e" (five parts), an empty name, or a code that does not parse as a
  // whole number all get the same usage message.
  if (parts.size() > 4 || parts[0].empty() || !code) {
    throw TUsageError("--var: «" + spec +
                      "» — нужно ИМЯ:КОД[:МНОЖИТЕЛЬ[:СЛАГАЕМОЕ]] (КОД - целое) или ИМЯ канала");
  }
  // A given code is replaced by the decimal text of its parsed value, so the item carries the
  // number rather than the user's spelling of it.
  if (!parts[1].empty()) parts[1] = std::to_string(*code);
  // The value is divided by the multiplier.
  const float multiplier =
      parts.size() > 2 ? Number32Option("--var", parts[2], TNumberRule::NonZero) : 1.0f;
  const float addend = parts.size() > 3 ? Number32Option("--var", parts[3]) : 0.0f;
  return MakeQueryItem(parts[0], parts[1], multiplier, addend);
}

}  // namespace

// Only forwards to OpenResultFile; whatever is thrown comes from there.
std::unique_ptr<TResultFile> OpenOrThrow(const std::string& path) { return OpenResultFile(path); }

void ReportProblems(const TResultFile& file, std::ostream& err) {
  ReportProblems(file.Problems(), err);
}

void ReportProblems(const std::vector<std::string>& problems, std::ostream& err) {
  for (const std::string& problem : problems) err << "предупреждение: " << problem << '\n';
}

std::vector<float> ScanRows(TResultFile& file, const TRequest& request, TExtractionResult& result) {
  std::vector<float> rows;
  const std::unique_ptr<TResultReading> reading = file.Read(request);
  // The callback returns true for every record, so the scan never stops early. Each record adds 1
  // plus its value count floats: two records of three values give eight floats.
  reading->Scan([&](float time, const std::vector<float>& values) {
    rows.push_back(time);
    rows.insert(rows.end(), values.begin(), values.end());
    return true;
  });
  // The result is taken after the scan so that it covers every record; the missing-list check
  // therefore only fails after the whole file has been read.
  result = reading->Result();
  if (IsCalculation(file.Kind()) && result.variableLists == 0)
    throw Error(NoVariableListMessage(file));
  return rows;
}

TRequest RequestFromOptions(const TOptions& options, TResultFile* catalogueSource, TVarSide side) {
  const auto requestPath = options.Value("request");
  TRequest request;
  if (requestPath) {
    if (!std::filesystem::exists(*requestPath)) throw Error("Файл " + *requestPath + " не найден");
    // Request files carry the separator of the system that wrote them: both read.
    if (!ReadRequestFile(ReadTextFile(*requestPath), ',', request)) {
      throw Error("В файле запроса " + *requestPath + " нет строки заголовка (\"=\")");
    }
  } else {
    // Without a request file every record is a row, unless a window is given here.
    request.StartTime = -INFINITY;
    request.EndTime = INFINITY;
  }
  for (const std::string& spec : options.Values("var")) {
    const size_t equals = spec.find('=');
    // A pair such as "CVH-P.1=p:555010000" is refused when no side is picked. Side A uses the text
    // before '=' ("CVH-P.1") and side B the text after it ("p:555010000"). A spec without '='
    // serves both sides.
    if (equals != std::string::npos && side == TVarSide::Both) {
      throw TUsageError("--var: «" + spec + "» — пара переменных ИМЯ_А=ИМЯ_Б только в compare");
    }
    const std::string ofSide = equals == std::string::npos ? spec
                               : side == TVarSide::A       ? spec.substr(0, equals)
                                                           : spec.substr(equals + 1);
    request.RequestItems.push_back(VariableOption(ofSide));
  }
  // With a null catalogue source --all is ignored here; stats passes null and adds the catalogue
  // items itself.
  if (options.Has("all") && catalogueSource != nullptr) {
    const auto catalogue = catalogueSource->Catalogue();
    if (!catalogue) throw Error(NoVariableListMessage(*catalogueSource));
    AddCatalogueItems(*catalogue, catalogueSource->Naming(), request);
  }
  // Naming runs after all items exist, so request-file, --var and --all items are named alike.
  if (catalogueSource != nullptr) NameItemsAs(catalogueSource->Naming(), request);
  // These options are applied after the request file, so they override its window.
  if (const auto start = options.Value("start"))
    request.StartTime = Number32Option("--start", *start);
  if (const auto shift = options.Value("shift"))
    request.ShiftTime = Number32Option("--shift", *shift);
  if (const auto end = options.Value("end")) request.EndTime = Number32Option("--end", *end);
  if (const auto absent = options.Value("absent")) {
    const std::optional<TAbsent> chosen = AbsentFromText(*absent);
    if (!chosen) throw TUsageError("--absent: нужно zero или nan, а не \"" + *absent + "\"");
    request.Absent = *chosen;
  }
  return request;
}

void AddCatalogueItems(const TCatalogue& catalogue, TNaming naming, TRequest& request) {
  // The reservation counts the items already present plus every code, including the skipped time
  // code, so the pushes below never reallocate.
  size_t items = request.RequestItems.size();
  for (const TRstpltData& entry : catalogue) items += entry.Codes.size();
  request.RequestItems.reserve(items);
  for (const TRstpltData& entry : catalogue) {
    for (const int32_t code : entry.Codes) {
      if (entry.Name == "time" && code == 0) continue;  // the time is the first column
      request.RequestItems.push_back(CatalogueItem(entry.Name, code, naming));
    }
  }
}

std::optional<TUnitSystem> UnitsOption(const TOptions& options) {
  const auto text = options.Value("units");
  if (!text) return std::nullopt;
  if (const auto system = UnitSystemFromText(*text)) return system;
  throw TUsageError("--units: нужно si, british или engineering, а не \"" + *text + "\"");
}

}  // namespace telk::cli
