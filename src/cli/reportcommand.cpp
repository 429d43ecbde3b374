// telk-cli report: the pages of charts a template lists, from the calculation it names, into
// one PDF or a picture per page.
#include <QPainter>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/drawingcommands.h"
#include "cli/offscreen.h"
#include "cli/options.h"
#include "paint/picturefile.h"
#include "paint/reportchart.h"
#include "report/reportcurves.h"
#include "report/reporttemplate.h"
#include "shell/error.h"

namespace telk::cli {
namespace {

// "page-01.svg": the pages' files sort in their order.
std::string PageFileName(size_t page, size_t count, const std::string& ending) {
  std::string number = std::to_string(page + 1);
  const size_t digits = std::max<size_t>(2, std::to_string(count).size());
  number.insert(0, digits - number.size(), '0');
  return "page-" + number + "." + ending;
}

// Each page a picture of its own in the folder; when one cannot be written, the pages written
// before it are taken away again, so that no half report is left.
void SavePageFiles(const std::filesystem::path& folder, const std::string& ending, QSize size,
                   size_t count, const std::function<void(QPainter&, size_t)>& paint) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::vector<std::filesystem::path> written;
  try {
    for (size_t page = 0; page < count; ++page) {
      const std::filesystem::path path = folder / PageFileName(page, count, ending);
      SavePicture(path.string(), size, [&](QPainter& painter) { paint(painter, page); });
      written.push_back(path);
    }
  } catch (...) {
    for (const std::filesystem::path& path : written) std::filesystem::remove(path, ignored);
    throw;
  }
}

}  // namespace

int Report(const TOptions& options, std::ostream&, std::ostream& err) {
  const auto output = options.Value("output");
  const auto pages = options.Value("pages");
  if (IsStandardOutput(output)) throw TUsageError("нужен -o ОТЧЁТ.pdf или -o ПАПКА --pages", true);
  if (pages && *pages != "svg" && *pages != "png") {
    throw TUsageError("--pages: svg или png, а не \"" + *pages + "\"");
  }
  if (!pages && PictureKindOf(*output) != TPictureKind::Pdf) {
    throw TUsageError("отчёт - в файл .pdf, или с --pages svg|png - в папку: -o " + *output);
  }

  const TReportTemplate report = ReadReportTemplate(options.Positional().front());
  std::vector<std::string> warnings;
  const std::vector<std::vector<TChartCurves>> curves = ReportCurves(report, warnings);
  for (const std::string& warning : warnings) {
    err << "telk-cli report: предупреждение: " << warning << '\n';
  }

  const TOffscreenApplication application;
  const QSize size(report.width, report.height);
  std::vector<TChartPage> shown;
  for (size_t page = 0; page < report.pages.size(); ++page) {
    shown.push_back(ChartPageOf(report.pages[page]));
    shown.back().accuracy = PageAccuracy(curves[page]);
  }
  const auto paint = [&](QPainter& painter, size_t page) {
    PaintReportPage(painter, size, report.title, shown[page], page, shown.size(), curves[page]);
  };
  if (pages) {
    SavePageFiles(*output, *pages, size, report.pages.size(), paint);
  } else {
    SavePdfPages(*output, report.title, size, report.pages.size(), paint);
  }
  return 0;
}

}  // namespace telk::cli
