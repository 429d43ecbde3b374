/*
 * Holds the table entries of plot, render and report, and the one function that calls into the
 * drawing module that runs them. Each entry's run is RunDrawing with the command's own name, which
 * goes through RunDrawingCommand. That function loads the module on first use and passes the name,
 * options and streams to telk_draw, which picks the command by name. The help, the options and the
 * argument counts stay in this program's table, so help and option checks work without the module.
 */
#include "cli/drawingcommands.h"

#include "cli/modules.h"
#include "cli/requestoptions.h"

#include <string>
#include <vector>

#include "shell/error.h"

namespace telk::cli {

// Each command's options are its table's (constexpr: private to this file).
constexpr TOption kPlotOwnOptions[] = {
    {"title", "ТЕКСТ", "заголовок графика"},
    {"size", "ШxВ", "размер рисунка (по умолчанию 800x500)"},
    {"o,output", "ФАЙЛ", "рисунок: .png, .svg или .pdf по имени"},
};
// plot takes the shared selection and units options, in the same joined order as compare, ahead of
// its own title, size and output.
constexpr auto kPlotOptions = JoinOptions(kSelectionOptions, kUnitsOption, kPlotOwnOptions);

// One positional: the data or calculation file to draw.
const TCommand kPlotCommand = {
    "plot",
    "ДАННЫЕ|РАСЧЁТ",
    "график временных зависимостей в PNG, SVG или PDF",
    "ДАННЫЕ|РАСЧЁТ [--request ФАЙЛ | --var ИМЯ:КОД[:М[:С]]...] [--start T] [--shift T]\n"
    "                         [--end T] [--units si|british|engineering] [--title ТЕКСТ]\n"
    "                         [--size ШxВ] -o ФАЙЛ.png|svg|pdf",
    "Рисует график страницы \"Предварительный просмотр\" без окна: до 6 кривых в цветах\n"
    "программы, оси с делениями на круглых числах, подписи кривых. Кривые - переменные\n"
    "--request и --var по порядку: из файла результатов (с их делителем и слагаемым, в окне\n"
    "времени), из файла данных программы (столбцы - переменные запроса по порядку) или из\n"
    "CSV с заголовком (столбцы по имени и коду; без --var - все столбцы). Вид файла - по\n"
    "окончанию имени: PNG, или SVG и PDF с линиями и текстом в виде векторов; файл пишется\n"
    "через временный.\n",
    kPlotOptions,
    1,
    "нужен один файл данных или расчёта",
    RunDrawing<"plot">,
};

// render's table is its own and has none of the shared selection or units options. Its files come
// through --model and --data.
constexpr TOption kRenderOptions[] = {
    {"model", "ФАЙЛ_МОДЕЛИ", "схема"},
    {"data", "ФАЙЛ_ДАННЫХ", "данные: файл данных программы или CSV telk-cli extract --csv"},
    {"time", "T", "момент одного кадра"},
    {"from", "T1", "первый момент кадров"},
    {"to", "T2", "последний момент кадров"},
    {"step", "S", "шаг между кадрами"},
    {"o,output", "ФАЙЛ",
     "кадр: .png, .svg или .pdf по имени (по умолчанию frame.png; \"-\" - PNG в стандартный "
     "вывод) или папка"},
    {"size", "ШxВ", "размер всего изображения (по умолчанию 959x632)"},
    {"fps", "N", "кадров в секунду видео (по умолчанию 10)"},
    {"labels", nullptr, "номера компонент, как флажок \"Номера\""},
    {"proportional", nullptr, "один масштаб по обеим осям, как флажок \"Пропорции\""},
};

// -1 accepts any number of positional arguments, so no count is checked and the empty message is
// never needed. The inputs arrive through options instead.
const TCommand kRenderCommand = {
    "render",
    "",
    "кадры анимации схемы в PNG",
    "--model ФАЙЛ_МОДЕЛИ --data ФАЙЛ_ДАННЫХ --time T [-o кадр.png] [--size ШxВ]\n"
    "               [--labels] [--proportional]\n"
    "               telk-cli render --model ФАЙЛ_МОДЕЛИ --data ФАЙЛ_ДАННЫХ --from T1 --to T2 "
    "--step S -o папка/|видео.mp4 [--fps N]",
    "Рисует схему, окрашенную по данным на момент T, с легендой сверху, в PNG (с -o - - в\n"
    "стандартный вывод). Данные - файл данных, как его пишет программа (время, затем\n"
    "значения объемов по порядку; десятичная точка или запятая), или CSV telk-cli extract\n"
    "--csv: тогда столбцы сверяются с переменными, которые показывает схема, и о\n"
    "несовпадении говорит предупреждение.\n"
    "Второй вид пишет кадры от T1 до T2 с шагом S: папка/frame_00001.png, ... или, если\n"
    "-o кончается на .mp4, .webm или .gif, видео из них (--fps кадров в секунду; нужна\n"
    "программа ffmpeg, кадры передаются ей без файлов на диске).\n"
    "Размер - всего изображения, по умолчанию 959x632. --labels подписывает номера\n"
    "компонент (как флажок \"Номера\"), --proportional рисует в одном масштабе по обеим\n"
    "осям (как флажок \"Пропорции\").\n",
    kRenderOptions,
    -1,
    "",
    RunDrawing<"render">,
};

constexpr TOption kReportOptions[] = {
    {"o,output", "ФАЙЛ|ПАПКА", "отчёт .pdf; с --pages - папка для страниц"},
    {"pages", "svg|png", "каждая страница - отдельным рисунком page-01.svg, … в папке -o"},
};

// One positional, the template. The files the template names are resolved by the module, not here.
const TCommand kReportCommand = {
    "report",
    "ШАБЛОН",
    "отчёт из шаблона: страницы графиков в один PDF",
    "ШАБЛОН -o ОТЧЁТ.pdf | -o ПАПКА --pages svg|png",
    "Рисует страницы графиков, которые перечисляет шаблон, по файлам, которые он называет,\n"
    "в один многостраничный PDF (или, с --pages, каждую страницу рисунком SVG или PNG в\n"
    "папку). Шаблон - текст: в строке слово и то, что оно говорит; строка с # в начале -\n"
    "примечание. До первой страницы: title ЗАГОЛОВОК, file ФАЙЛ (расчёт: файл\n"
    "результатов или CSV), size ШxВ, units si|british|engineering, start/shift/end T,\n"
    "run ФАЙЛ [ПОДПИСЬ] и event T [ПОДПИСЬ] для каждого графика. Потом page ЗАГОЛОВОК,\n"
    "chart ЗАГОЛОВОК и для графика: curve ИМЯ КОД, curve ИМЯ (переменная одного имени:\n"
    "CVH-P.1, alpn-10A01) или curve ИМЯ = ВЫРАЖЕНИЕ (как в telk-cli extract --expr),\n"
    "run ФАЙЛ [ПОДПИСЬ], x ОТ ДО, y ОТ ДО, units, limit ЗНАЧЕНИЕ [ПОДПИСЬ], event T\n"
    "[ПОДПИСЬ]. На графике до 6 кривых, на странице до 6 графиков.\n"
    "Файлы - относительно папки шаблона; опыт (CSV, файл данных) считается уже в единицах\n"
    "графика. Ошибка шаблона называет строку, и ничего не пишется. Тот же шаблон по тем же\n"
    "файлам даёт те же байты (в файле нет времени записи).\n",
    kReportOptions,
    1,
    "нужен один файл шаблона",
    RunDrawing<"report">,
};

// The module is loaded at most once per process. The static is initialised on the first call, and
// every later call, for any of the three commands, reuses the same entry. If ModuleEntry throws,
// the static stays uninitialised, so a later call in the same process tries the load again.
int RunDrawingCommand(const char* name, const TOptions& options, std::ostream& out,
                      std::ostream& err) {
  using TDrawEntry = int (*)(const char*, const TOptions&, std::ostream&, std::ostream&);
  // The cast trusts that the symbol has the signature declared for telk_draw in drawingcommands.h.
  // The name string must match the one the module exports with extern "C".
  static const auto entry = reinterpret_cast<TDrawEntry>(
      ModuleEntry("libtelk-drawing.so", "TELK_DRAWING_MODULE", "telk_draw", "модуль рисования"));
  // An exception thrown inside the module propagates out through this call to the command's
  // runner, which maps it to an exit code like any other.
  return entry(name, options, out, err);
}

}  // namespace telk::cli
