#include <gtest/gtest.h>

#include <sstream>

#include "cli/commandtable.h"
#include "drawingmodule.h"
#include "plotfilebuilder.h"
#include "tempdir.h"
#include "vectorfiles.h"

namespace telk::cli {
namespace {

class PlotCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    test::WriteBytes(dir_ / "curves.csv", "time,p 1,tempf 1\n0,10,300\n1,20,310\n2,15,305\n");
    test::TPlotFileBuilder b;
    b.VariableList({{"time", 0}, {"p", 1}, {"tempf", 1}});
    for (const float t : {0.5f, 1.0f, 1.5f}) b.PlotRecord({t, 100 * t, 300});
    test::WriteBytes(dir_ / "rstplt", b.Bytes());
  }
  int Plot(const Arguments& args) {
    std::ostringstream out;
    err_.str("");
    return RunCommand(kPlotCommand, args, out, err_);
  }
  std::string Path(const char* name) { return (dir_ / name).string(); }
  test::TempDir dir_;
  std::ostringstream err_;
};

// The preview's chart without a window, in the three kinds of picture; the curves named.
TEST_F(PlotCommandTest, TheChartAsPngSvgAndPdf) {
  ASSERT_EQ(Plot({Path("curves.csv"), "-o", Path("all.png")}), 0) << err_.str();
  EXPECT_TRUE(test::ReadBytes(dir_ / "all.png").starts_with("\x89PNG"));
  ASSERT_EQ(Plot({Path("curves.csv"), "--var", "tempf:1", "--title", "Температура", "-o",
                  Path("one.svg")}),
            0)
      << err_.str();
  const std::string svg = test::ReadBytes(dir_ / "one.svg");
  EXPECT_NE(svg.find(">tempf 1<"), std::string::npos);  // the legend
  EXPECT_NE(svg.find(">Температура<"), std::string::npos);
  EXPECT_EQ(svg.find(">p 1<"), std::string::npos);
  // Read back as XML: the one curve of three points two red pieces, no other colour of a
  // curve; the texts as texts.
  test::TSvgContents one = test::ReadSvg(svg);
  ASSERT_TRUE(one.valid) << one.error.toStdString();
  EXPECT_EQ(one.pieces["#ff0000"], 2u);
  EXPECT_EQ(one.pieces.count("#00ff00"), 0u);
  EXPECT_GE(one.texts, 6u);  // the title, the legend, the axes' numbers
  ASSERT_EQ(Plot({Path("curves.csv"), "-o", Path("all.svg")}), 0) << err_.str();
  test::TSvgContents all = test::ReadSvg(test::ReadBytes(dir_ / "all.svg"));
  EXPECT_EQ(all.pieces["#ff0000"], 2u);
  EXPECT_EQ(all.pieces["#00ff00"], 2u);
  EXPECT_TRUE(all.text.contains(QStringLiteral("p 1")) && all.text.contains("tempf 1"));

  ASSERT_EQ(Plot({Path("rstplt"), "--var", "p:1", "--size", "400x300", "-o", Path("run.pdf")}), 0)
      << err_.str();
  const std::string pdf = test::ReadBytes(dir_ / "run.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF"));
  // One page the picture's size: 400x300 pixels at 96 dots an inch are 300x225 points.
  const std::vector<test::TPdfPageSize> pages = test::PdfPageSizes(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].width, 300);
  EXPECT_EQ(pages[0].height, 225);
}

// The texts of an SVG's text elements, one after another (the writer may split a line).
std::string SvgTexts(const std::string& svg) {
  std::string texts;
  for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    const size_t from = svg.find('>', at) + 1;
    texts += svg.substr(from, svg.find('<', from) - from);
  }
  return texts;
}

// From a restart-plot file the value axis says what the curves are, in the units asked for,
// and the values are in them.
TEST_F(PlotCommandTest, TheValueAxisNamesTheQuantityAndUnit) {
  ASSERT_EQ(Plot({Path("rstplt"), "--var", "tempf:1", "--units", "engineering", "-o",
                  Path("celsius.svg")}),
            0)
      << err_.str();
  const std::string svg = test::ReadBytes(dir_ / "celsius.svg");
  EXPECT_NE(SvgTexts(svg).find("Температура жидкости в объёме, °C"), std::string::npos);
  EXPECT_NE(svg.find(">26.8"), std::string::npos);  // 300 K on the axis as 26.85 °C
  ASSERT_EQ(Plot({Path("rstplt"), "--var", "p:1", "--var", "tempf:1", "-o", Path("si.svg")}), 0);
  EXPECT_NE(SvgTexts(test::ReadBytes(dir_ / "si.svg")).find("Давление, Pa; температура, K"),
            std::string::npos);
}

TEST_F(PlotCommandTest, WrongInputSaysWhatAndWritesNothing) {
  struct Case {
    Arguments args;
    int code;
    std::string said;
  };
  const Case cases[] = {
      {{Path("curves.csv")}, 2, "нужен -o"},
      {{Path("rstplt"), "-o", Path("x.png")}, 2, "нужен --request или --var"},
      {{Path("curves.csv"), "--var", "voidg:1", "-o", Path("x.png")}, 1, "нет столбца \"voidg 1\""},
      {{Path("curves.csv"), "--size", "10x10", "-o", Path("x.png")}, 1, "Неверный размер"},
      {{Path("nothere.csv"), "-o", Path("x.png")}, 1, "nothere.csv"},
      {{Path("curves.csv"), "--units", "british", "-o", Path("x.png")}, 2, "только для файла"},
      {{Path("curves.csv"), "--var", "p:1", "--var", "p:1", "--var", "p:1", "--var", "p:1", "--var",
        "p:1", "--var", "p:1", "--var", "p:1", "-o", Path("x.png")},
       1,
       "от 1 до 6 кривых, а их 7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Plot(c.args), c.code) << c.said;
    EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));
}

}  // namespace
}  // namespace telk::cli
