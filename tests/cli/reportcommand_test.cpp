#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "cli/commandtable.h"
#include "drawingmodule.h"
#include "tempdir.h"
#include "vectorfiles.h"

namespace telk::cli {
namespace {

class ReportCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    plot_ = test::SharedDir() / "rstplt" / "lm_pwr_rstplt.bin";
    if (!std::filesystem::exists(plot_)) GTEST_SKIP() << "no shared file " << plot_;
    // Measurements beside the calculation, in bar and °C.
    test::WriteBytes(dir_ / "meas.csv",
                     "time,p 555010000,tempf 555010000\n0,156,290\n0.0006,181,293\n"
                     "0.0012,205,299\n");
    test::WriteBytes(dir_ / "report.txt",
                     "# Две страницы по расчёту канала\n"
                     "title Канал PWR\n"
                     "file " +
                         plot_.string() +
                         "\n"
                         "units engineering\n"
                         "event 0.0005 Отключение насоса\n"
                         "page Давление и температура\n"
                         "chart Давление\n"
                         "curve p 100010000\n"
                         "curve p 555010000\n"
                         "run meas.csv Опыт\n"
                         "limit 190 Уставка\n"
                         "chart Температура жидкости\n"
                         "curve tempf 555010000\n"
                         "curve dt = tempf 555500000 - tempf 555010000\n"
                         "page Пар в канале\n"
                         "chart Паросодержание\n"
                         "curve voidg 555250000\n"
                         "curve voidg 555500000\n"
                         "x 0 0.0012\n");
  }
  int Report(const Arguments& args) {
    std::ostringstream out;
    err_.str("");
    return RunCommand(kReportCommand, args, out, err_);
  }
  std::string Path(const char* name) { return (dir_ / name).string(); }
  std::filesystem::path plot_;
  test::TempDir dir_;
  std::ostringstream err_;
};

size_t Count(const std::string& text, const std::regex& pattern) {
  return static_cast<size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), {}));
}

// A report of two pages: one PDF, the same bytes when made again in another process, two
// A4 pages across; or a picture per page whose SVG reads as XML with its lines and texts.
TEST_F(ReportCommandTest, TwoPagesAsOnePdfTheSameBytesAgainOrAPicturePerPage) {
  ASSERT_EQ(Report({Path("report.txt"), "-o", Path("report.pdf")}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
  const std::string pdf = test::ReadBytes(dir_ / "report.pdf");
  ASSERT_TRUE(pdf.starts_with("%PDF"));
  EXPECT_EQ(Count(pdf, std::regex("/Type /Page[^s]")), 2u);
  // A4 across: 1123x794 pixels at 96 dots an inch.
  const std::vector<test::TPdfPageSize> sizes = test::PdfPageSizes(pdf);
  ASSERT_EQ(sizes.size(), 2u);
  for (const test::TPdfPageSize& size : sizes) {
    EXPECT_EQ(size.width, 842);
    EXPECT_EQ(size.height, 596);
  }
  EXPECT_EQ(pdf.find("/CreationDate"), std::string::npos);

  const std::string again = Path("again.pdf");
  const std::string command =
      std::string(TELK_CLI) + " report '" + Path("report.txt") + "' -o '" + again + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(test::ReadBytes(again) == pdf) << "the report made again differs";

  ASSERT_EQ(Report({Path("report.txt"), "-o", Path("pages"), "--pages", "svg"}), 0) << err_.str();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "pages"), {}), 2);
  test::TSvgContents first = test::ReadSvg(test::ReadBytes(dir_ / "pages" / "page-01.svg"));
  ASSERT_TRUE(first.valid) << first.error.toStdString();
  // The file's two records make a piece of each of its curves; the measurement's three
  // rows, two. Red: a pressure and the temperature; green: the other pressure, the
  // measurement beside it and the channel. The limit's line, and the event's on each chart.
  EXPECT_EQ(first.pieces["#ff0000"], 2u);
  EXPECT_EQ(first.pieces["#00ff00"], 4u);
  EXPECT_EQ(first.pieces["#a00000"], 1u);
  EXPECT_EQ(first.pieces["#282828"], 2u);
  for (const char* text :
       {"Давление и температура", "Страница 1 из 2", "Канал PWR", "p 555010000 (Опыт)", "Уставка",
        "Отключение насоса", "dt", "Время, s"}) {
    EXPECT_TRUE(first.text.contains(QString::fromUtf8(text))) << text;
  }
  ASSERT_EQ(Report({Path("report.txt"), "-o", Path("png"), "--pages", "png"}), 0) << err_.str();
  EXPECT_TRUE(test::ReadBytes(dir_ / "png" / "page-02.png").starts_with("\x89PNG"));
}

// A wrong template names its line and writes nothing; so does a report that cannot be
// written, and a command line that asks for no report.
TEST_F(ReportCommandTest, WrongInputSaysWhereAndWritesNothing) {
  std::string text = test::ReadBytes(dir_ / "report.txt");
  text.replace(text.find("limit 190"), 9, "limit 1g0");
  test::WriteBytes(dir_ / "wrong.txt", text);
  struct Case {
    Arguments args;
    int code;
    std::string said;
  };
  const Case cases[] = {
      {{Path("wrong.txt"), "-o", Path("out.pdf")},
       1,
       "telk-cli report: Строка 11 шаблона " + Path("wrong.txt") +
           ": '1g0' is not a valid floating point value\n"},
      {{Path("report.txt"), "-o", Path("no/such/folder/out.pdf")},
       1,
       "telk-cli report: Не удалось записать файл " + Path("no/such/folder/out.pdf") + "\n"},
      {{Path("report.txt"), "-o", Path("out.png")}, 2, "отчёт - в файл .pdf"},
      {{Path("report.txt"), "-o", Path("out"), "--pages", "gif"}, 2, "--pages: svg или png"},
      {{Path("missing.txt"), "-o", Path("out.pdf")}, 1, "missing.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Report(c.args), c.code) << err_.str();
    EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no"));
}

}  // namespace
}  // namespace telk::cli
