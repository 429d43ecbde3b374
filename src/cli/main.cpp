#include <iostream>
#include <string>

#include "cli/commands.h"

namespace {

constexpr const char* kHelp =
    "Использование: telk-cli КОМАНДА [АРГУМЕНТЫ]\n"
    "\n"
    "Команды:\n"
    "  deck ФАЙЛ          таблицы компонентов и связей входного файла RELAP5\n"
    "  catalogue RSTPLT   перечень переменных файла RSTPLT\n"
    "  extract RSTPLT     временные зависимости переменных запроса из RSTPLT\n"
    "  model              схема, построенная из входного файла и файлов модели\n"
    "  render             кадры анимации схемы в PNG\n"
    "\n"
    "telk-cli КОМАНДА --help рассказывает о команде.\n";

}  // namespace

int main(int argc, char* argv[]) {
  const telk::cli::Arguments args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kHelp;
    return 2;
  }
  const std::string& command = args[0];
  const telk::cli::Arguments rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kHelp;
    return 0;
  }
  if (command == "deck") return telk::cli::RunDeckCommand(rest, std::cout, std::cerr);
  if (command == "catalogue") return telk::cli::RunCatalogueCommand(rest, std::cout, std::cerr);
  if (command == "render") return telk::cli::RunRenderCommand(rest, std::cout, std::cerr);
  if (command == "model") return telk::cli::RunModelCommand(rest, std::cout, std::cerr);
  if (command == "extract") return telk::cli::RunExtractCommand(rest, std::cout, std::cerr);
  std::cerr << "telk-cli: неизвестная команда \"" << command << "\"\n\n" << kHelp;
  return 2;
}
