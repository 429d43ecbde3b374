#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"

namespace {

constexpr const char* kHelp =
    "Использование: telk-cli КОМАНДА [АРГУМЕНТЫ]\n"
    "               telk-cli --version\n"
    "\n"
    "Команды:\n"
    "  deck ФАЙЛ          таблицы компонентов и связей входного файла RELAP5\n"
    "  catalogue RSTPLT   перечень переменных файла RSTPLT\n"
    "  extract RSTPLT     временные зависимости переменных из RSTPLT\n"
    "  compare A B        сравнение двух расчётов или расчёта и эксперимента\n"
    "  model              схема, построенная из входного файла и файлов модели\n"
    "  request            запрос по схеме: по переменной на каждый объем\n"
    "  render             кадры анимации схемы в PNG\n"
    "\n"
    "telk-cli КОМАНДА --help рассказывает о команде. Параметры пишутся как --имя ЗНАЧЕНИЕ\n"
    "или --имя=ЗНАЧЕНИЕ; \"--\" заканчивает параметры; \"-\" вместо выходного файла - стандартный\n"
    "вывод. Код возврата: 0 - готово, 1 - ошибка данных или файлов, 2 - неверные параметры.\n";

}  // namespace

int main(int argc, char* argv[]) {
  using namespace telk::cli;
  const Arguments args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kHelp;
    return 2;
  }
  const std::string& command = args[0];
  const Arguments rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kHelp;
    return 0;
  }
  if (command == "--version") {
    std::cout << VersionText() << '\n';
    return 0;
  }
  if (command == "deck") return RunDeckCommand(rest, std::cout, std::cerr);
  if (command == "catalogue") return RunCatalogueCommand(rest, std::cout, std::cerr);
  if (command == "extract") return RunExtractCommand(rest, std::cout, std::cerr);
  if (command == "compare") return RunCompareCommand(rest, std::cout, std::cerr);
  if (command == "model") return RunModelCommand(rest, std::cout, std::cerr);
  if (command == "request") return RunRequestCommand(rest, std::cout, std::cerr);
  if (command == "render") return RunRenderCommand(rest, std::cout, std::cerr);
  std::cerr << "telk-cli: неизвестная команда \"" << command << "\" (см. telk-cli --help)\n";
  return 2;
}
