/*
 * Runs the compare command. It first checks which options may go together. With --accuracy it
 * hands everything to CompareAccuracy. Otherwise it reads both files as runs, with one request for
 * both, or with a request for each side when --var names pairs. It then compares each item's two
 * columns with CompareCurves and writes one table line per item. A variable missing from either
 * file, or with no time shared by A and B, gets a line with empty fields and a warning on err
 * rather than an error. The exit code is 1 only when --tolerance is given and some item's maxRel
 * exceeds it.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <tuple>
#include <vector>

#include "cli/commandtable.h"
#include "cli/compareaccuracy.h"
#include "cli/numberoption.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "cli/rowpipeline.h"
#include "preview/curvecompare.h"
#include "preview/runs.h"
#include "shell/error.h"
#include "shell/numbertext.h"

namespace telk::cli {
namespace {

struct TComparedItem {
  std::string variable;
  bool found = false;
  TCurveDifference difference;
};

std::string Number(double value) { return FormatReal(value, '.'); }

// The first stream is not used: the table is written through TOutput, which is built from
// --output.
int Compare(const TOptions& options, std::ostream&, std::ostream& err) {
  // Both modes need a selection, so this is checked before the split into the accuracy mode and
  // the difference mode.
  if (!options.Has("request") && !options.Has("var")) {
    throw TUsageError("нужен --request или --var", true);
  }
  // --accuracy takes the whole command. --tolerance is refused there because that mode's threshold
  // is --accept.
  if (options.Has("accuracy")) {
    if (options.Has("tolerance"))
      throw TUsageError("--tolerance не работает с --accuracy: есть --accept");
    return CompareAccuracy(options, err);
  }
  // The accuracy-only options are refused rather than ignored, so a line that forgot --accuracy
  // fails with exit 2 instead of printing a plain difference table. This list must match the
  // accuracy-only options in kCompareOwnOptions.
  for (const char* name : {"points", "from", "to", "cutoff", "mirror", "weights", "accept"}) {
    if (options.Has(name)) throw TUsageError(std::string("--") + name + ": только с --accuracy");
  }
  const bool csv = options.Has("csv");
  std::optional<double> tolerance;
  if (const auto text = options.Value("tolerance")) {
    // NotNegative lets 0 through. With --tolerance 0, any item whose maxRel is above zero fails
    // the command.
    tolerance = NumberOption("--tolerance", *text, TNumberRule::NotNegative);
  }
  // A pair of --var names a variable of each run; the others name one of both.
  const bool pairs = std::ranges::any_of(options.Values("var"), [](const std::string& spec) {
    return spec.find('=') != std::string::npos;
  });
  TRequest request = RequestFromOptions(options, nullptr, pairs ? TVarSide::A : TVarSide::Both);
  // Without pairs requestB is filled only after the units step, as a copy of request.
  TRequest requestB = pairs ? RequestFromOptions(options, nullptr, TVarSide::B) : TRequest{};
  // A calculation's values are shown in the units asked for; a data file or CSV (say,
  // measurements) is taken to be in them already.
  if (const auto units = UnitsOption(options)) {
    // A's request is converted whatever kind of file A is. The file opened here only supplies its
    // units; ReadRun reads it again below.
    ApplyUnitsOfFile(*OpenOrThrow(options.Positional()[0]), *units, request);
    if (pairs) {
      const auto fileB = OpenOrThrow(options.Positional()[1]);
      // B is converted only when it opens as a calculation. A data file or CSV keeps its values as
      // read.
      if (IsCalculation(fileB->Kind())) ApplyUnitsOfFile(*fileB, *units, requestB);
    }
  }
  // Copied after the units step, so that B is read with the same items and the same conversion as
  // A.
  if (!pairs) requestB = request;
  const TRun a = ReadRun(options.Positional()[0], request);
  // Problems in a file are only reported on err; the comparison goes on with what was read.
  ReportProblems(a.Problems, err);
  const TRun b = ReadRun(options.Positional()[1], requestB);
  ReportProblems(b.Problems, err);

  TOutput output(options.Value("output"));
  std::string& text = output.Buffer();
  AppendTableLine(text, {"переменная", "точек", "макс_абс", "время_макс_абс", "макс_отн", "ско"},
                  csv);
  bool exceeded = false;
  // Indexing requestB by k relies on both requests holding their items in the same count and
  // order.
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    const std::string& nameA = request.RequestItems[k].DisplayText;
    const std::string& nameB = requestB.RequestItems[k].DisplayText;
    // A pair's line names both: "CVH-P.1 = p 555010000".
    TQuerydata item = request.RequestItems[k];
    // For example, A's CVH-P.1 against B's p 555010000 gives the label "CVH-P.1 = p 555010000".
    // When both names are the same, the label is just that name.
    if (nameB != nameA) item.DisplayText = nameA + " = " + nameB;
    const auto columnA = RunColumn(a, nameA);
    const auto columnB = RunColumn(b, nameB);
    // Both sides are checked before the line is skipped, so a variable missing from both files
    // gets two warnings, one naming each file.
    for (const auto& [column, run, name] :
         {std::tuple{columnA, &a, &nameA}, std::tuple{columnB, &b, &nameB}}) {
      if (!column) {
        err << "telk-cli compare: переменной " << *name << " нет в файле " << run->Path.string()
            << '\n';
      }
    }
    // A missing column gives a row with 0 points and empty figures, and never sets exceeded.
    if (!columnA || !columnB) {
      AppendTableLine(text, {item.DisplayText, "0", "", "", "", ""}, csv);
      continue;
    }
    const TCurveDifference d = CompareCurves(a.Columns[*columnA], b.Columns[*columnB]);
    // Zero points means A and B share no time interval. This is handled like a missing column: a
    // warning and an empty row.
    if (d.points == 0) {
      err << "telk-cli compare: у переменной " << item.DisplayText
          << " в A и B нет общего интервала времени\n";
      AppendTableLine(text, {item.DisplayText, "0", "", "", "", ""}, csv);
      continue;
    }
    AppendTableLine(text,
                    {item.DisplayText, std::to_string(d.points), Number(d.maxAbs),
                     Number(d.maxAbsTime), Number(d.maxRel), Number(d.rms)},
                    csv);
    // Only maxRel is tested against the tolerance; maxAbs and rms are reported but never fail the
    // command. The loop goes on after a failure, so every item is still written and warned about.
    if (tolerance && d.maxRel > *tolerance) {
      exceeded = true;
      err << "telk-cli compare: " << item.DisplayText << ": макс_отн " << Number(d.maxRel)
          << " больше допуска " << Number(*tolerance) << '\n';
    }
  }
  // Finish runs after the last line, so the whole table is out even when the exit code is 1.
  output.Finish();
  return exceeded ? 1 : 0;
}

constexpr TOption kCompareOwnOptions[] = {
    {"csv", nullptr, "CSV вместо полей через табуляцию"},
    {"tolerance", "ОТН", "код возврата 1, если макс_отн какой-либо переменной больше ОТН"},
    {"accuracy", nullptr, "точность по спектру разности (AA, WF) вместо разностей"},
    {"points", "N", "с --accuracy: точек на окне, степень двойки (1024)"},
    {"from", "T", "с --accuracy: начало окна (без него - начало общего времени)"},
    {"to", "T", "с --accuracy: конец окна (без него - конец общего времени)"},
    {"cutoff", "ГЦ", "с --accuracy: частоты выше ГЦ не учитываются"},
    {"mirror", nullptr, "с --accuracy: ещё AA и WF сигналов, продолженных отражением"},
    {"weights", "CSV", "с --accuracy: веса переменных (переменная,вес) для AA всего"},
    {"accept", "K", "с --accuracy: код возврата 1, если AA всего больше K"},
    {"o,output", "ФАЙЛ", "выходной файл (без него или \"-\" - стандартный вывод)"},
};
// The shared selection and units options come together with compare's own into one table, which
// both modes read from.
constexpr auto kCompareOptions = JoinOptions(kSelectionOptions, kUnitsOption, kCompareOwnOptions);

}  // namespace

// Two positionals: Positional()[0] is A and [1] is B. CompareAccuracy uses the same two as the
// calculation and the measurement.
const TCommand kCompareCommand = {
    "compare",
    "A B",
    "сравнение двух расчётов или расчёта и эксперимента",
    "A B [--request ФАЙЛ] [--var ИМЯ:КОД[:М[:С]][=ИМЯ:КОД[:М[:С]]]]...\n"
    "                         [--start T] [--shift T] [--end T] [--csv] [--tolerance ОТН]\n"
    "                         [--units si|british|engineering] [-o ФАЙЛ]\n"
    "       telk-cli compare РАСЧЁТ ИЗМЕРЕНИЕ --accuracy [--points N] [--from T] [--to T]\n"
    "                         [--cutoff ГЦ] [--mirror] [--weights CSV] [--accept K] ...",
    "Сравнивает два расчёта (или расчёт и эксперимент) по переменным запроса. A и B -\n"
    "файлы результатов расчёта (читаются с запросом, как при заполнении таблицы), файлы\n"
    "данных программы (столбцы - переменные запроса по порядку) или CSV со строкой\n"
    "заголовка (время, затем столбцы \"имя код\"). --var A=B - пара: переменная A файла A\n"
    "и переменная B файла B (расчёты разных кодов одной установки: --var\n"
    "CVH-P.1=p:555010000). Для каждой переменной на общем интервале времени, B в моменты\n"
    "записей A (линейная интерполяция):\n"
    "  точек       сколько моментов A сравнено;\n"
    "  макс_абс    наибольшая |B - A| и её время (время_макс_абс);\n"
    "  макс_отн    наибольшая |B - A| / max(|A|, |B|) (0, где оба 0);\n"
    "  ско         среднеквадратичная разность.\n"
    "Строка на переменную, поля через табуляцию, первая строка - заголовок; --csv пишет\n"
    "CSV (RFC 4180). Переменная, которой нет в A или B, идёт с пустыми полями и\n"
    "предупреждением. Код возврата 1, если задан --tolerance и макс_отн какой-либо\n"
    "переменной его больше (или файл не прочитан).\n"
    "--accuracy оценивает точность расчёта A по измерению B по спектру разности (метод\n"
    "на основе БПФ). Окно [T0, T0 + Td] - общее время обоих (или --from, --to); каждый\n"
    "сигнал берётся в N точках T0 + k*Td/N (линейно между записями; после рестарта - его\n"
    "записи), ΔF = A - B, по частотам f = n/Td, n = 0..N/2 (до --cutoff):\n"
    "  AA = Σ|ΔF~(f)| / Σ|B~(f)|,  WF = Σ|ΔF~(f)|·f / Σ|ΔF~(f)| (Гц; 0 при ΔF = 0).\n"
    "--mirror добавляет AA и WF сигналов, продолженных отражением (2N точек на 2Td:\n"
    "без скачка на краях). Строка на переменную: вес, точек, от, до, AA, WF; последняя -\n"
    "всего: AA всего = Σ w*AA с весами --weights (нормированы к сумме 1; без файла -\n"
    "равные). Измерение, не охватывающее окно, или с нулевым спектром - ошибка с именем\n"
    "переменной. Код возврата 1, если AA всего больше --accept.\n",
    kCompareOptions,
    2,
    "нужны два файла, A и B",
    Compare,
};

}  // namespace telk::cli
