// telk-cli report: the pages of charts a template lists, from the calculation it names, into
// one PDF or a picture per page.
#include <QPainter>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/commandtable.h"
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
  const auto paint = [&](QPainter& painter, size_t page) {
    PaintReportPage(painter, size, report, page, curves[page]);
  };
  if (pages) {
    SavePageFiles(*output, *pages, size, report.pages.size(), paint);
  } else {
    SavePdfPages(*output, report.title, size, report.pages.size(), paint);
  }
  return 0;
}

constexpr TOption kReportOptions[] = {
    {"o,output", "ФАЙЛ|ПАПКА", "отчёт .pdf; с --pages - папка для страниц"},
    {"pages", "svg|png", "каждая страница - отдельным рисунком page-01.svg, … в папке -o"},
};

}  // namespace

const TCommand kReportCommand = {
    "report",
    "ШАБЛОН",
    "отчёт из шаблона: страницы графиков в один PDF",
    "ШАБЛОН -o ОТЧЁТ.pdf | -o ПАПКА --pages svg|png",
    "Рисует страницы графиков, которые перечисляет шаблон, по файлам, которые он называет,\n"
    "в один многостраничный PDF (или, с --pages, каждую страницу рисунком SVG или PNG в\n"
    "папку). Шаблон - текст: в строке слово и то, что оно говорит; строка с # в начале -\n"
    "примечание. До первой страницы: title ЗАГОЛОВОК, file ФАЙЛ (расчёт: RSTPLT или CSV),\n"
    "size ШxВ, units si|british|engineering, start/shift/end T, run ФАЙЛ [ПОДПИСЬ] и\n"
    "event T [ПОДПИСЬ] для каждого графика. Потом page ЗАГОЛОВОК, chart ЗАГОЛОВОК и для\n"
    "графика: curve ИМЯ КОД или curve ИМЯ = ВЫРАЖЕНИЕ (как в telk-cli extract --expr),\n"
    "run ФАЙЛ [ПОДПИСЬ], x ОТ ДО, y ОТ ДО, units, limit ЗНАЧЕНИЕ [ПОДПИСЬ], event T\n"
    "[ПОДПИСЬ]. На графике до 6 кривых, на странице до 6 графиков. Файлы - относительно\n"
    "папки шаблона; опыт (CSV, файл данных) считается уже в единицах графика. Ошибка\n"
    "шаблона называет строку, и ничего не пишется. Тот же шаблон по тем же файлам даёт те\n"
    "же байты (в файле нет времени записи).\n",
    kReportOptions,
    1,
    "нужен один файл шаблона",
    Report,
};

}  // namespace telk::cli
