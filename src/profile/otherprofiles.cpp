/*
 * Gives the curves set beside a computed profile, and writes profiles out. RunProfileAt reads
 * another run's columns at a time. ReadMeasuredProfile parses a measurement CSV into positions and
 * one value column per time. MeasuredColumnAt then picks which of those columns to show.
 * ProfileCsvLines writes positions and any number of curves as CSV text.
 */
#include "profile/otherprofiles.h"

#include <algorithm>
#include <cmath>

#include "shell/csv.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"
#include "shell/trim.h"

namespace telk {

std::vector<double> RunProfileAt(const TRun& run, const std::string& parameter,
                                 const std::vector<TProfilePoint>& points, double t) {
  std::vector<double> values(points.size(), NAN);
  for (size_t k = 0; k < points.size(); ++k) {
    // The column is named by the parameter, a space, then the point's code.
    const auto column = RunColumn(run, parameter + " " + points[k].Code);
    if (!column) continue;
    const TCurve& curve = run.Columns[*column];  // in ascending time
    const auto after = std::lower_bound(curve.x.begin(), curve.x.end(), t);
    // A t after the last record leaves NaN. A t before the first record gives j = 0, which is not
    // interpolated and also leaves NaN.
    if (after == curve.x.end()) continue;
    const size_t j = static_cast<size_t>(after - curve.x.begin());
    // A t that is the double of a stored float time matches that record exactly instead of being
    // interpolated.
    if (*after == t || static_cast<float>(t) == *after) {
      values[k] = curve.y[j];
    } else if (j > 0) {
      const double a = curve.x[j - 1], b = curve.x[j];
      // For records at 1 and 3 holding 10 and 20, t = 2 gives 10 + 10 × 0.5 = 15.
      values[k] = curve.y[j - 1] + (curve.y[j] - curve.y[j - 1]) * ((t - a) / (b - a));
    }
  }
  return values;
}

TMeasuredProfile ReadMeasuredProfile(const TextLines& lines) {
  TMeasuredProfile measured;
  std::vector<std::vector<std::string>> rows;
  TCsvDialect dialect;
  for (const std::string& line : lines) {
    if (Trim(line).empty()) continue;
    // The first non-blank line fixes the separator and decimal mark for every later line.
    if (rows.empty()) dialect = TCsvDialect::OfFirstLine(line);
    rows.push_back(dialect.Split(line));
  }
  if (rows.empty()) throw Error("Файл измерений пуст");
  size_t first = 0;
  const auto& head = rows.front();
  // The first row is a header as soon as any of its fields is not a number.
  const bool header = std::any_of(head.begin(), head.end(),
                                  [&](const std::string& field) { return !dialect.Number(field); });
  const size_t columns = head.size();
  if (columns < 2) throw Error("В файле измерений нужны столбцы высоты и значения");
  measured.values.resize(columns - 1);
  measured.times.resize(columns - 1);
  if (header) {
    first = 1;
    // Header field 0 names the position column and is skipped. A value column's header that is not
    // a number leaves its time empty.
    for (size_t c = 1; c < columns; ++c) measured.times[c - 1] = dialect.Number(head[c]);
  }
  for (size_t r = first; r < rows.size(); ++r) {
    const auto position = dialect.Number(rows[r].empty() ? "" : rows[r][0]);
    if (!position) {
      // The number reported counts non-blank lines only, since blank lines were never added to
      // rows.
      throw Error("Строка " + std::to_string(r + 1) +
                  " файла измерений: " + NotANumberMessage(rows[r].empty() ? "" : rows[r][0]));
    }
    measured.positions.push_back(*position);
    for (size_t c = 1; c < columns; ++c) {
      const std::string field = c < rows[r].size() ? rows[r][c] : "";
      const auto value = dialect.Number(field);
      // A blank or missing field becomes NaN, so short rows are padded. Fields beyond the first
      // row's width are ignored.
      if (!value && !Trim(field).empty()) {
        throw Error("Строка " + std::to_string(r + 1) +
                    " файла измерений: " + NotANumberMessage(field));
      }
      measured.values[c - 1].push_back(value.value_or(NAN));
    }
  }
  return measured;
}

size_t MeasuredColumnAt(const TMeasuredProfile& measured, double t) {
  size_t best = 0;
  for (size_t c = 0; c < measured.times.size(); ++c) {
    // Columns without a time are skipped. The first column with a time replaces best, then a
    // strictly nearer one does. For example, with times {none, 10, 20} and t = 16, the result is
    // column 2.
    if (!measured.times[c]) continue;
    if (!measured.times[best] ||
        std::abs(*measured.times[c] - t) < std::abs(*measured.times[best] - t)) {
      best = c;
    }
  }
  return best;
}

TextLines ProfileCsvLines(const std::string& axisName, const std::vector<double>& positions,
                          const std::vector<std::string>& titles,
                          const std::vector<std::vector<double>>& curves) {
  TextLines lines;
  std::string line;
  AppendCsvField(line, axisName);
  for (const std::string& title : titles) {
    line += ',';
    AppendCsvField(line, title);
  }
  lines.push_back(std::move(line));
  for (size_t k = 0; k < positions.size(); ++k) {
    line = ShortestDoubleText(positions[k]);
    for (const std::vector<double>& curve : curves) {
      line += ',';
      // A missing or NaN value leaves an empty field, so the columns stay aligned.
      if (k < curve.size() && !std::isnan(curve[k])) line += ShortestDoubleText(curve[k]);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace telk
