/*
 * Checks how report templates are read and how their curves are built from result files. Parse
 * reads a template from text: "/data" is the directory that relative paths are joined to, and
 * "r.txt" is the name that errors show. The ReportTemplate tests check the parsed fields, the
 * defaults, and the line and message of each rejected template. ReportCurvesTest writes a plot
 * file and a CSV into a temporary directory in SetUp, then sends each template through
 * ParseReportTemplate and ReportCurves. Warnings collect in a vector shared by the fixture's
 * calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plotfilebuilder.h"
#include "report/reportcurves.h"
#include "report/reporttemplate.h"
#include "tempdir.h"

namespace telk {
namespace {

// SplitLines keeps comment and blank lines, so line numbers in errors and on curves count every
// line of the text from 1, as the expected numbers below assume.
TReportTemplate Parse(const std::string& text) {
  return ParseReportTemplate(SplitLines(text), "/data", "r.txt");
}

// Lines before the first "page" set values for the whole report, and charts inherit them. Lines
// after a "chart" belong to that chart only.
TEST(ReportTemplate, ReadsTheReportItsPagesAndCharts) {
  const TReportTemplate report = Parse(
      "# a comment\n"
      "TITLE Канал: переходный процесс\n"
      "file run/rstplt\n"
      "size 800x600\n"
      "units engineering\n"
      "start 0,5\n"
      "end 20\n"
      "run other.bin Расчёт 2\n"
      "event 3 Отключение насосов\n"
      "\n"
      "page Давление\n"
      "chart Давление в канале\n"
      "curve p   555010000\n"
      "curve dp = p 100010000 - p 555010000\n"
      "run meas.csv\n"
      "x 0 10\n"
      "y -1 2.5e2\n"
      "limit 155 Уставка по давлению\n"
      "event 7\n"
      "units si\n"
      "chart Второй\n"
      "curve tempf 1\n"
      "curve CVH-P.1\n");
  // "TITLE" in capitals is taken as the title keyword, and the rest of the line, blanks included,
  // is the title.
  EXPECT_EQ(report.title, "Канал: переходный процесс");
  // The relative "run/rstplt" is joined to the directory "/data" given to the parser.
  EXPECT_EQ(report.file, std::filesystem::path("/data/run/rstplt"));
  EXPECT_EQ(report.width, 800);
  EXPECT_EQ(report.height, 600);
  // "start 0,5" is read with a decimal comma as 0.5.
  EXPECT_EQ(report.window.StartTime, 0.5f);
  EXPECT_EQ(report.window.EndTime, 20.0f);
  ASSERT_EQ(report.pages.size(), 1u);
  EXPECT_EQ(report.pages[0].title, "Давление");
  ASSERT_EQ(report.pages[0].charts.size(), 2u);

  const TReportChart& first = report.pages[0].charts[0];
  EXPECT_EQ(first.title, "Давление в канале");
  ASSERT_EQ(first.curves.size(), 2u);
  // The run of blanks between name and code becomes a single space.
  EXPECT_EQ(first.curves[0].variable, "p 555010000");
  // The counted lines are 1 "# a comment", 11 "page", 12 "chart" and 13 this curve.
  EXPECT_EQ(first.curves[0].line, 13u);
  EXPECT_TRUE(first.curves[1].IsChannel());
  // "NAME = expression" makes a channel curve titled by the text before '='. The expression keeps
  // all that follows '=', its leading space included.
  EXPECT_EQ(first.curves[1].Title(), "dp");
  EXPECT_EQ(first.curves[1].channel.expression, " p 100010000 - p 555010000");
  // The report's run and event, then the chart's own.
  ASSERT_EQ(first.runs.size(), 2u);
  EXPECT_EQ(first.runs[0].path, std::filesystem::path("/data/other.bin"));
  EXPECT_EQ(first.runs[0].label, "Расчёт 2");
  // A run given without a label is labelled by its file name.
  EXPECT_EQ(first.runs[1].label, "meas.csv");
  ASSERT_EQ(first.events.size(), 2u);
  EXPECT_EQ(first.events[0].at, 3);
  EXPECT_EQ(first.events[0].label, "Отключение насосов");
  // An event may give its time alone, with no label.
  EXPECT_EQ(first.events[1].at, 7);
  ASSERT_TRUE(first.x && first.y);
  EXPECT_EQ(first.y->min, -1);
  // "2.5e2" is read with its exponent as 250.
  EXPECT_EQ(first.y->max, 250);
  ASSERT_EQ(first.limits.size(), 1u);
  EXPECT_EQ(first.limits[0].label, "Уставка по давлению");
  // The chart's own "units si" replaces the report's "engineering" for this chart only.
  EXPECT_EQ(first.units, TUnitSystem::Si);

  const TReportChart& second = report.pages[0].charts[1];
  EXPECT_EQ(second.units, TUnitSystem::Engineering);  // the report's
  // A variable of one name (MELCOR's, an XTV channel) by its name alone.
  ASSERT_EQ(second.curves.size(), 2u);
  EXPECT_EQ(second.curves[1].variable, "CVH-P.1");
  // The second chart has only the report's run, because the "run meas.csv" line belonged to the
  // first chart. Its axes are absent because it gives no x or y line.
  EXPECT_EQ(second.runs.size(), 1u);
  EXPECT_FALSE(second.x);
}

// Without start and end lines the window is unbounded both ways. Without a size line the page is
// 1123 by 794.
TEST(ReportTemplate, ADefaultWindowHoldsEveryRecord) {
  const TReportTemplate report = Parse("file f\npage P\nchart C\ncurve p 1\n");
  EXPECT_EQ(report.window.StartTime, -INFINITY);
  EXPECT_EQ(report.window.EndTime, INFINITY);
  EXPECT_EQ(report.width, 1123);
  EXPECT_EQ(report.height, 794);
}

// Every wrong template names the line at fault and says what is wrong.
TEST(ReportTemplate, AWrongLineIsNamed) {
  const std::string page = "file f\npage P\nchart C\n";  // lines 1-3
  struct Case {
    std::string text;
    size_t line;
    std::string said;
  };
  const Case cases[] = {
      {"file f\nchart C\n", 2, "сначала \"page"},
      {"file f\npage P\ncurve p 1\n", 3, "сначала \"chart"},
      {page + "colour red\n", 4, "неизвестное слово \"colour\""},
      {page + "curve p 1 2\n", 4, "кривая - \"ИМЯ КОД\""},
      {page + "curve p abc\n", 4, "кривая - \"ИМЯ КОД\""},
      {page + "curve 2x = p 1\n", 4, ""},
      {page + "curve p 1\nx 5 1\n", 5, "начало оси должно быть меньше её конца"},
      {page + "curve p 1\ny 1\n", 5, "нужны два числа"},
      {page + "curve p 1\nlimit 1,5x Уставка\n", 5, "'1,5x' is not a valid floating point value"},
      {page + "curve p 1\nevent\n", 5, "не указано время"},
      {page + "curve p 1\nunits metric\n", 5, "si, british или engineering"},
      {page + "curve p 1\ntitle T\n", 5, "\"title\" - только до первой страницы"},
      {"size 10x10\n", 1, "размер страницы"},
      {"start soon\n", 1, "'soon' is not a valid floating point value"},
      {"file a\nfile b\n", 2, "файл расчёта уже указан"},
      {"title T\n\npage P\nchart C\ncurve p 1\n", 3, "не указан файл расчёта"},
      {"file f\n# nothing\n", 2, "нет ни одной страницы"},  // at the end
      {page + "chart D\ncurve p 1\n", 3, "на графике нет ни одной кривой"},
      {"file f\npage P\npage Q\nchart C\ncurve p 1\n", 2, "на странице нет ни одного графика"},
      {"file f\npage P\nchart C\ncurve p 1\npage Q\n", 5, "на странице нет ни одного графика"},
      {page + "curve p 1\ncurve p 2\ncurve p 3\ncurve p 4\ncurve p 5\ncurve p 6\ncurve p 7\n", 10,
       "не больше 6 кривых"},
  };
  // A template that parses at all is a failure. Otherwise the message must begin with the line and
  // the template's name.
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << c.text << "was read";
    } catch (const TTemplateError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.text << error.what();
      const std::string said = error.what();
      EXPECT_TRUE(said.starts_with("Строка " + std::to_string(c.line) + " шаблона r.txt: "))
          << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

// The curves of a report from a calculation whose time goes back at a restart, and a
// measurement beside it.
class ReportCurvesTest : public testing::Test {
 protected:
  // SetUp writes six records with times 0, 1, 2, 1, 2, 3, where p = 1e5 (1 + t) Pa and tempf = 300
  // + 10 t K. It also writes a measurement of tempf alone at t = 0 and t = 2.
  void SetUp() override {
    test::TPlotFileBuilder b;
    b.VariableList({{"time", 0}, {"p", 1}, {"tempf", 1}});
    // 0, 1, 2, then a restart from 1 again: 1, 2, 3.
    for (const float t : {0.0f, 1.0f, 2.0f, 1.0f, 2.0f, 3.0f}) {
      b.PlotRecord({t, 1e5f * (1 + t), 300 + 10 * t});
    }
    test::WriteBytes(dir_ / "rstplt", b.Bytes());
    test::WriteBytes(dir_ / "meas.csv", "time,tempf 1\n0,27\n2,47\n");
  }
  // Clearing first keeps one call's warnings from counting in the next. Paths in the template
  // resolve against the temporary directory.
  std::vector<std::vector<TChartCurves>> Curves(const std::string& text) {
    warnings_.clear();
    return ReportCurves(ParseReportTemplate(SplitLines(text), dir_.path(), "r.txt"), warnings_);
  }
  test::TempDir dir_;
  std::vector<std::string> warnings_;
};

TEST_F(ReportCurvesTest, CurvesInTheChartsUnitsChannelsOverTheHistoryAsWritten) {
  const auto pages = Curves(
      "file rstplt\nrun meas.csv опыт\n"
      "page P\nchart C\nunits engineering\ncurve tempf 1\ncurve rate = ddt(p 1)\n"
      "chart D\ncurve p 1\n");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 2u);
  const TChartCurves& chart = pages[0][0];
  ASSERT_EQ(chart.curves.size(), 3u);  // tempf, rate, and tempf of the measurement
  const TDrawnCurve& tempf = chart.curves[0];
  EXPECT_EQ(tempf.title, "tempf 1");
  // There is one point per record, and the times repeated by the restart are kept.
  ASSERT_EQ(tempf.points.x.size(), 6u);
  EXPECT_EQ(tempf.points.x, (std::vector<double>{0, 1, 1, 2, 2, 3}));  // in time order to draw
  EXPECT_NEAR(tempf.points.y.front(), 26.85, 1e-4);                    // 300 K in °C
  // The last record, t = 3, is 330 K, which is 56.85 °C.
  EXPECT_NEAR(tempf.points.y.back(), 56.85, 1e-4);
  // The derivative of the history as written is 1e5 Pa/s = 1 bar/s everywhere, the restart's
  // step back in time included.
  const TDrawnCurve& rate = chart.curves[1];
  EXPECT_EQ(rate.title, "rate");
  // Curves take colours by their place in the chart, so the second curve gets 1.
  EXPECT_EQ(rate.colour, 1u);
  for (const double value : rate.points.y) EXPECT_NEAR(value, 1.0, 1e-6);
  // The measurement: as it is (in the chart's units already), the curve's colour, its run.
  const TDrawnCurve& measured = chart.curves[2];
  EXPECT_EQ(measured.title, "tempf 1 (опыт)");
  // The measured curve takes the colour of the calculated curve with its variable, tempf (colour
  // 0), and its title adds the run's label.
  EXPECT_EQ(measured.colour, 0u);
  // Run 0 is the calculation, and the report's "run meas.csv" is run 1.
  EXPECT_EQ(measured.run, 1u);
  EXPECT_EQ(measured.points.y, (std::vector<double>{27, 47}));
  EXPECT_EQ(chart.axisTitle, "температура жидкости в объёме, °C");
  EXPECT_EQ(chart.axisBrief, "температура, °C");
  // The measurement has no pressure: the second chart has the calculation's alone, and no
  // word is said (it gave a curve elsewhere).
  ASSERT_EQ(pages[0][1].curves.size(), 1u);
  // Chart D has no units line and the report none, so p stays in Pa: at t = 3, 1e5 * (1 + 3) =
  // 4e5.
  EXPECT_NEAR(pages[0][1].curves[0].points.y.back(), 4e5, 1e-1);  // SI
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(ReportCurvesTest, AnAccuracyTableAgainstTheMeasurement) {
  // The calculation's tempf (300 + 10t, restart and all) is the measurement times 1.1: the
  // difference's spectrum is a tenth of the measurement's, AA = 0.1. It has no pressure.
  test::WriteBytes(dir_ / "tenth.csv", "time,tempf 1\n0,272.72727272727275\n3,300\n");
  const auto pages = Curves(
      "file rstplt\nrun tenth.csv опыт\n"
      "page P\nchart C\ncurve tempf 1\ncurve p 1\naccuracy опыт\nchart D\ncurve tempf 1\n");
  const TChartCurves& chart = pages[0][0];
  EXPECT_EQ(chart.measurement, "опыт");
  ASSERT_EQ(chart.accuracy.size(), 2u);
  EXPECT_EQ(chart.accuracy[0].curve, "tempf 1");
  ASSERT_TRUE(chart.accuracy[0].aa);
  EXPECT_NEAR(*chart.accuracy[0].aa, 0.1, 1e-9);
  EXPECT_EQ(chart.accuracy[1].curve, "p 1");
  EXPECT_FALSE(chart.accuracy[1].aa);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("строка 7: точность p 1 не оценена"), std::string::npos)
      << warnings_[0];
  EXPECT_TRUE(pages[0][1].accuracy.empty());  // no table without the word
  // The page's value comes from its charts' tables. A page whose only chart has no table has no
  // value.
  EXPECT_NEAR(PageAccuracy(pages[0]).value(), 0.1, 1e-9);
  EXPECT_FALSE(PageAccuracy({pages[0][1]}));
  // The label must name a run of the chart.
  EXPECT_THROW(Curves("file rstplt\npage P\nchart C\ncurve tempf 1\naccuracy опыт\n"),
               TTemplateError);
}

TEST_F(ReportCurvesTest, WhatTheCalculationCannotGiveIsAnErrorAtItsLine) {
  struct Case {
    std::string text;
    size_t line;
    std::string said;
  };
  // The channel's error starts with its name "x: ". A missing calculation file is blamed on its
  // "file" line, and a missing run file on its own "run" line.
  const Case cases[] = {
      {"file rstplt\npage P\nchart C\ncurve p 1\ncurve p 7\n", 5, "нет переменной \"p 7\""},
      {"file rstplt\npage P\nchart C\ncurve x = 2 * p 9\n", 4, "x: позиция"},
      {"file nothing.bin\npage P\nchart C\ncurve p 1\n", 1, "nothing.bin не найден"},
      {"file rstplt\npage P\nchart C\ncurve p 1\nrun gone.csv\n", 5, "gone.csv не найден"},
  };
  for (const Case& c : cases) {
    try {
      Curves(c.text);
      ADD_FAILURE() << c.text;
    } catch (const TTemplateError& error) {
      EXPECT_EQ(error.Line(), c.line) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
    }
  }
}

TEST_F(ReportCurvesTest, ARunThatGivesNoCurveIsNamed) {
  const auto pages =
      Curves("file rstplt\npage P\nchart C\ncurve p 1\nrun meas.csv\nrun rstplt Второй\n");
  ASSERT_EQ(pages[0][0].curves.size(), 2u);
  EXPECT_EQ(pages[0][0].curves[1].title, "p 1 (Второй)");
  EXPECT_EQ(pages[0][0].curves[1].run, 2u);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0],
            "строка 5: в файле meas.csv нет ни одной кривой графиков (нет переменной \"p 1\")");
}

}  // namespace
}  // namespace telk
