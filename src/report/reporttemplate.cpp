/*
 * Turns the lines of a report template into a TReportTemplate, one TTemplateReader taking them in
 * order and keeping the page and chart being filled as the last element of their vectors. A line's
 * first word, lowercased, picks its handler. A page or chart line first closes the page or chart
 * before it, and Finish closes the last one, so an empty chart or page, or an accuracy label that
 * names no run, is reported at its own line. Run, event and units lines given before the first
 * page are held aside and copied into each chart as it opens. Every fault throws TTemplateError
 * carrying the number of the line being read.
 */
#include "report/reporttemplate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "derived/namedexpression.h"
#include "shell/lettercase.h"
#include "shell/numbertext.h"
#include "shell/trim.h"

namespace telk {

// The message starts with the line number and then the template's name, and Line() returns that
// same number.
TTemplateError::TTemplateError(const std::string& name, size_t line, const std::string& what)
    : Error("Строка " + std::to_string(line) + " шаблона " + name + ": " + what), line_(line) {}

namespace {

// The words of a template, and where each may stand.
enum class TWord {
  Title,
  File,
  Size,
  Units,
  Start,
  Shift,
  End,
  Run,
  Event,
  Page,
  Chart,
  Curve,
  X,
  Y,
  Limit,
  Accuracy,
};

struct TWordName {
  std::string_view text;
  TWord word;
};
constexpr std::array<TWordName, 16> kWords = {{
    {"title", TWord::Title},
    {"file", TWord::File},
    {"size", TWord::Size},
    {"units", TWord::Units},
    {"start", TWord::Start},
    {"shift", TWord::Shift},
    {"end", TWord::End},
    {"run", TWord::Run},
    {"event", TWord::Event},
    {"page", TWord::Page},
    {"chart", TWord::Chart},
    {"curve", TWord::Curve},
    {"x", TWord::X},
    {"y", TWord::Y},
    {"limit", TWord::Limit},
    {"accuracy", TWord::Accuracy},
}};

// Reads the template line by line, keeping what the report-wide lines said for the charts
// that follow.
class TTemplateReader {
 public:
  TTemplateReader(const std::filesystem::path& folder, const std::string& name)
      : folder_(folder), name_(name) {
    report_.name = name;
    // Every record, unless the template says otherwise.
    report_.window.StartTime = -INFINITY;
    report_.window.EndTime = INFINITY;
  }

  // The trimmed text is what Split sees, and a '#' is only a comment mark as the first character
  // after trimming.
  void Line(size_t number, std::string_view text) {
    number_ = number;
    text = Trim(text);
    if (text.empty() || text.front() == '#') return;
    const auto [first, rest] = Split(text);
    // Lowercasing the word lets "Page" and "PAGE" both match, while the rest of the line keeps its
    // case.
    const std::string word = AsciiLower(std::string(first));
    for (const TWordName& known : kWords) {
      if (known.text == word) return Say(known.word, rest);
    }
    // The message lists every known word, comma-separated, in the order of kWords.
    std::string words;
    for (const TWordName& known : kWords) {
      words += (words.empty() ? "" : ", ") + std::string(known.text);
    }
    Fail("неизвестное слово \"" + word + "\" (слова шаблона: " + words + ")");
  }

  TReportTemplate Finish() {
    if (report_.pages.empty()) {
      FailAt(std::max<size_t>(number_, 1), "в шаблоне нет ни одной страницы (\"page ЗАГОЛОВОК\")");
    }
    if (report_.file.empty()) {
      FailAt(report_.pages.front().line,
             "не указан файл расчёта: нужна строка \"file ФАЙЛ\" до первой страницы");
    }
    // No later page line will close the last page and chart, so they are checked here.
    FinishPage();
    return std::move(report_);
  }

 private:
  [[noreturn]] void FailAt(size_t line, const std::string& what) const {
    throw TTemplateError(name_, line, what);
  }
  [[noreturn]] void Fail(const std::string& what) const { FailAt(number_, what); }

  double Number(std::string_view text) const {
    const auto value = ParseRealAnySeparator(text);
    if (!value) Fail(NotANumberMessage(text));
    return *value;
  }

  // The first word of the text and the rest after it.
  static std::pair<std::string_view, std::string_view> Split(std::string_view text) {
    const size_t blank = text.find_first_of(" \t");
    if (blank == text.npos) return {text, {}};
    return {text.substr(0, blank), Trim(text.substr(blank))};
  }

  // Works in three passes: words that belong inside a chart, then run, event and units that go
  // either to the report or to the current chart, then report-wide words that fail once a page
  // exists.
  void Say(TWord word, std::string_view rest) {
    switch (word) {
      case TWord::Page:
        if (rest.empty()) Fail("у страницы нет заголовка");
        // The old page is closed before the new one becomes back(), so its checks see the right
        // page.
        FinishPage();
        report_.pages.push_back({std::string(rest), {}, number_});
        return;
      case TWord::Chart:
        if (report_.pages.empty()) Fail("график - только на странице: сначала \"page ЗАГОЛОВОК\"");
        // The count is checked before adding, so with a limit of 6 the seventh chart line fails.
        if (report_.pages.back().charts.size() == kMostChartsOnAPage) {
          Fail("на странице не больше " + std::to_string(kMostChartsOnAPage) + " графиков");
        }
        FinishChart();
        // The new chart starts with copies of the report-wide runs, units and events, and its own
        // run and event lines are appended after them.
        report_.pages.back().charts.push_back(
            {std::string(rest), {}, runs_, {}, {}, units_, {}, events_, number_, {}, 0});
        return;
      case TWord::Curve:
        return Curve(rest);
      case TWord::X:
      case TWord::Y:
        // Chart() fails when no chart is open, so x, y, limit and accuracy lines before a chart
        // line are refused.
        return Axis(word == TWord::X ? Chart().x : Chart().y, rest);
      case TWord::Limit:
        Chart().limits.push_back(Mark(rest, "значение"));
        return;
      case TWord::Accuracy:
        if (rest.empty()) Fail("не указана метка прогона-измерения");
        // The label is matched against the chart's runs only when the chart closes, so a run line
        // may come after the accuracy line.
        Chart().accuracyRun = rest;
        Chart().accuracyLine = number_;
        return;
      default:
        break;
    }
    // The words that say something of the whole report before its pages, or of the chart.
    const bool inChart = !report_.pages.empty();
    switch (word) {
      case TWord::Run: {
        const auto [file, label] = Split(rest);
        if (file.empty()) Fail("не указан файл расчёта или эксперимента");
        // Relative to the template's folder; under std::filesystem's operator/, an absolute path
        // in the template replaces the folder.
        const std::filesystem::path path = folder_ / std::filesystem::path(std::string(file));
        // Without a label the legend shows the file name, so "run data/опыт.csv" is labelled
        // "опыт.csv".
        TReportRun run{path, label.empty() ? path.filename().string() : std::string(label),
                       number_};
        (inChart ? Chart().runs : runs_).push_back(run);
        return;
      }
      case TWord::Event:
        (inChart ? Chart().events : events_).push_back(Mark(rest, "время"));
        return;
      case TWord::Units: {
        const auto units = UnitSystemFromText(rest);
        if (!units)
          Fail("единицы - si, british или engineering, а не \"" + std::string(rest) + "\"");
        (inChart ? Chart().units : units_) = *units;
        return;
      }
      default:
        break;
    }
    // The words still unhandled (title, file, size, start, shift, end) are allowed only before the
    // first page.
    if (inChart) Fail("\"" + WordText(word) + "\" - только до первой страницы");
    switch (word) {
      case TWord::Title:
        report_.title = rest;
        return;
      case TWord::File:
        if (rest.empty()) Fail("не указан файл расчёта");
        // A second file line fails even when it names the same file.
        if (!report_.file.empty()) Fail("файл расчёта уже указан");
        report_.file = folder_ / std::filesystem::path(std::string(rest));
        report_.fileLine = number_;
        return;
      case TWord::Size: {
        const TPixelSize size = ParsePixelSize(std::string(rest));
        // Each side must lie in 200..20000 pixels; "800x100" fails on its height.
        if (size.width < 200 || size.height < 200 || size.width > 20000 || size.height > 20000) {
          Fail("размер страницы - ШxВ в точках, от 200 до 20000, а не \"" + std::string(rest) +
               "\"");
        }
        report_.width = size.width;
        report_.height = size.height;
        return;
      }
      case TWord::Start:
        report_.window.StartTime = Time(rest);
        return;
      case TWord::Shift:
        report_.window.ShiftTime = Time(rest);
        return;
      case TWord::End:
        report_.window.EndTime = Time(rest);
        return;
      default:
        return;
    }
  }

  static std::string WordText(TWord word) {
    for (const TWordName& known : kWords) {
      if (known.word == word) return std::string(known.text);
    }
    return {};
  }

  // Tries a point and then a comma as the decimal separator and returns a float, the type TRequest
  // holds its times in.
  float Time(std::string_view text) const {
    auto value = ParseReal32(text, '.');
    if (!value) value = ParseReal32(text, ',');
    if (!value) Fail(NotANumberMessage(text));
    return *value;
  }

  TReportChart& Chart() {
    if (report_.pages.empty() || report_.pages.back().charts.empty()) {
      Fail("сначала \"chart ЗАГОЛОВОК\": эта строка - о графике");
    }
    return report_.pages.back().charts.back();
  }

  // A '=' anywhere in the line makes it a channel; ParseNamedExpression's Error is thrown again as
  // a TTemplateError at this line.
  void Curve(std::string_view rest) {
    TReportChart& chart = Chart();
    if (chart.curves.size() == kMostCurvesOnAChart) {
      Fail("на графике не больше " + std::to_string(kMostCurvesOnAChart) + " кривых");
    }
    TReportCurve curve;
    curve.line = number_;
    if (rest.find('=') != rest.npos) {
      try {
        curve.channel = ParseNamedExpression(rest);
      } catch (const Error& error) {
        Fail(error.what());
      }
    } else {
      // "name code": a name and the code of the variable, as the request lists it; a name
      // alone for a variable of one name (an XTV channel, a MELCOR or SPECTRA variable).
      const auto [name, code] = Split(rest);
      // The code must be a single integer word: "p 555010000" passes, "p 555 010" fails because
      // the code has a second word, and "p abc" fails ParseInt.
      if (name.empty() || Split(code).second.size() != 0 || (!code.empty() && !ParseInt(code))) {
        Fail(
            "кривая - \"ИМЯ КОД\" переменной (p 555010000), ИМЯ (CVH-P.1) или \"ИМЯ = "
            "ВЫРАЖЕНИЕ\", а не \"" +
            std::string(rest) + "\"");
      }
      // Split has already trimmed the code, so "p   555010000" is stored as "p 555010000".
      curve.variable =
          code.empty() ? std::string(name) : std::string(name) + ' ' + std::string(code);
    }
    chart.curves.push_back(std::move(curve));
  }

  void Axis(std::optional<TAxisLimits>& axis, std::string_view rest) {
    const auto [low, high] = Split(rest);
    if (low.empty() || high.empty()) Fail("нужны два числа: от и до");
    const TAxisLimits limits{Number(low), Number(high)};
    // Written as !(min < max) so that equal bounds fail as well.
    if (!(limits.min < limits.max)) Fail("начало оси должно быть меньше её конца");
    axis = limits;
  }

  // The label is optional and stays empty when the line gives only the number.
  TMark Mark(std::string_view rest, const std::string& what) const {
    const auto [at, label] = Split(rest);
    if (at.empty()) Fail("не указано " + what);
    return {Number(at), std::string(label)};
  }

  // With no chart open there is nothing to check. The accuracy label must equal a run's label
  // exactly.
  void FinishChart() {
    if (report_.pages.empty() || report_.pages.back().charts.empty()) return;
    const TReportChart& chart = report_.pages.back().charts.back();
    if (chart.curves.empty()) FailAt(chart.line, "на графике нет ни одной кривой (\"curve\")");
    if (!chart.accuracyRun.empty() &&
        std::none_of(chart.runs.begin(), chart.runs.end(),
                     [&](const TReportRun& run) { return run.label == chart.accuracyRun; })) {
      FailAt(chart.accuracyLine, "у графика нет прогона с меткой \"" + chart.accuracyRun + "\"");
    }
  }

  // The chart is checked first, so an empty chart is reported at its own line before its page is
  // checked.
  void FinishPage() {
    FinishChart();
    if (report_.pages.empty()) return;
    const TReportPage& page = report_.pages.back();
    if (page.charts.empty()) FailAt(page.line, "на странице нет ни одного графика (\"chart\")");
  }

  std::filesystem::path folder_;
  std::string name_;
  // The line being read, which Fail puts in its message.
  size_t number_ = 0;
  TReportTemplate report_;
  std::vector<TReportRun> runs_;  // for every chart
  std::vector<TMark> events_;     // for every chart
  TUnitSystem units_ = TUnitSystem::Si;
};

}  // namespace

// Template lines are numbered from 1 in messages.
TReportTemplate ParseReportTemplate(const TextLines& lines, const std::filesystem::path& folder,
                                    const std::string& name) {
  TTemplateReader reader(folder, name);
  for (size_t n = 0; n < lines.size(); ++n) reader.Line(n + 1, lines[n]);
  return reader.Finish();
}

// Messages name the template by its full path, and the files it names are taken relative to its
// folder.
TReportTemplate ReadReportTemplate(const std::filesystem::path& path) {
  const TextLines lines = ReadTextFile(path);
  return ParseReportTemplate(lines, path.parent_path(), path.string());
}

}  // namespace telk
