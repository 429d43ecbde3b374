#include <sys/stat.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

#include "animation/animation.h"
#include "cli/commands.h"
#include "schematic/modelfile.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "ui/schematicpainter.h"

namespace telk::cli {
namespace {

constexpr const char* kRenderHelp =
    "Использование: telk-cli render --model ФАЙЛ_МОДЕЛИ --data ФАЙЛ_ДАННЫХ --time T [-o кадр.png] "
    "[--size ШxВ]\n"
    "               telk-cli render --model ФАЙЛ_МОДЕЛИ --data ФАЙЛ_ДАННЫХ --from T1 --to T2 "
    "--step S -o папка/\n"
    "\n"
    "Рисует схему, окрашенную по данным на момент T (строки файла данных - как их пишет\n"
    "программа: время, затем значения объемов по порядку), с легендой сверху, в PNG.\n"
    "Второй вид пишет кадры от T1 до T2 с шагом S: папка/frame_00001.png, ...\n"
    "Размер - всего изображения, по умолчанию 959x632.\n";

double Number(const std::string& option, const std::string& text) {
  if (auto value = ParseReal(text, '.')) return *value;
  throw Error("Значение " + option + " \"" + text + "\" не является числом");
}

// Model files carry the separator of the system that wrote them.
void LoadModel(const std::string& path, TSchematicModel& model) {
  const TextLines lines = ReadTextFile(path);
  try {
    LoadModelFile(lines, '.', model);
  } catch (const Error&) {
    model.Series.clear();
    LoadModelFile(lines, ',', model);
  }
}

void SavePng(const QImage& image, const std::filesystem::path& path) {
  const std::string temporary = path.string() + ".part";
  if (!image.save(QString::fromStdString(temporary), "PNG"))
    throw Error("Не удалось записать файл \"" + path.string() + "\"");
  std::filesystem::rename(temporary, path);
}

}  // namespace

int RunRenderCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> modelPath, dataPath, time, from, to, step, output;
  std::string size = "959x632";
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << kRenderHelp;
      return 0;
    }
    if (i + 1 >= args.size()) {
      err << kRenderHelp;
      return 2;
    }
    const std::string& option = args[i];
    const std::string& value = args[++i];
    if (option == "--model")
      modelPath = value;
    else if (option == "--data")
      dataPath = value;
    else if (option == "--time")
      time = value;
    else if (option == "--from")
      from = value;
    else if (option == "--to")
      to = value;
    else if (option == "--step")
      step = value;
    else if (option == "-o")
      output = value;
    else if (option == "--size")
      size = value;
    else {
      err << kRenderHelp;
      return 2;
    }
  }
  const bool sequence = from || to || step;
  if (!modelPath || !dataPath || (sequence ? !(from && to && step && output) : !time)) {
    err << kRenderHelp;
    return 2;
  }
  try {
    const size_t x = size.find('x');
    const int width = IntOrZero(size.substr(0, x));
    const int height = x == std::string::npos ? 0 : IntOrZero(size.substr(x + 1));
    if (width < 10 || height < kLegendHeight + 10) throw Error("Неверный размер \"" + size + "\"");

    // Fonts for the legend without a display, and a private runtime folder so that Qt has
    // nothing to warn about on standard error.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
      const std::string runtime = "/tmp/telk-runtime-" + std::to_string(::getuid());
      ::mkdir(runtime.c_str(), 0700);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    int argc = 1;
    char name[] = "telk-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    TSchematicModel model;
    LoadModel(*modelPath, model);
    const TAnimationTable table = AnimationTableFromDataFile(ReadTextFile(*dataPath));
    const char sep = !table.empty() && table[0][0].find(',') != std::string::npos ? ',' : '.';
    const QSize schematic(width, height - kLegendHeight);
    if (!sequence) {
      SavePng(RenderFrame(model, table, Number("--time", *time), schematic, true, sep),
              output.value_or("frame.png"));
      return 0;
    }
    const double first = Number("--from", *from), last = Number("--to", *to),
                 by = Number("--step", *step);
    if (!(by > 0)) throw Error("Шаг --step должен быть больше нуля");
    std::filesystem::create_directories(*output);
    int number = 1;
    for (double t = first; t <= last + by * 1e-9; t = first + by * number, ++number) {
      char file[32];
      std::snprintf(file, sizeof file, "frame_%05d.png", number);
      SavePng(RenderFrame(model, table, t, schematic, true, sep),
              std::filesystem::path(*output) / file);
    }
    return 0;
  } catch (const std::exception& error) {
    err << "telk-cli render: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace telk::cli
