#include "cli/commandtable.h"

#include <algorithm>

#include "cli/options.h"

namespace telk::cli {
namespace {

constexpr TCommand kCommands[] = {
    {"deck", "ФАЙЛ", "таблицы компонентов и связей входного файла RELAP5", RunDeckCommand},
    {"catalogue", "RSTPLT", "перечень переменных файла RSTPLT", RunCatalogueCommand},
    {"extract", "RSTPLT", "временные зависимости переменных из RSTPLT", RunExtractCommand},
    {"stats", "RSTPLT", "сводка по переменным: пики, пересечения, интегралы, дрейф",
     RunStatsCommand},
    {"compare", "A B", "сравнение двух расчётов или расчёта и эксперимента", RunCompareCommand},
    {"model", "", "схема, построенная из входного файла и файлов модели", RunModelCommand},
    {"request", "", "запрос по схеме: по переменной на каждый объем", RunRequestCommand},
    {"render", "", "кадры анимации схемы в PNG", RunRenderCommand},
};

}  // namespace

std::span<const TCommand> Commands() { return kCommands; }

std::string TopLevelHelp() {
  std::string help =
      "Использование: telk-cli КОМАНДА [АРГУМЕНТЫ]\n"
      "               telk-cli --version\n"
      "\n"
      "Команды:\n";
  for (const TCommand& command : kCommands) {
    std::string head = "  " + std::string(command.name);
    if (!command.arguments.empty()) head += " " + std::string(command.arguments);
    // The summaries in one column (counted in characters: the arguments may be Cyrillic).
    size_t width = 0;
    for (const unsigned char c : head) width += (c & 0xC0) != 0x80 ? 1 : 0;
    help +=
        head + std::string(width < 21 ? 21 - width : 1, ' ') + std::string(command.summary) + '\n';
  }
  help +=
      "\n"
      "telk-cli КОМАНДА --help рассказывает о команде. Параметры пишутся как --имя ЗНАЧЕНИЕ\n"
      "или --имя=ЗНАЧЕНИЕ; \"--\" заканчивает параметры; \"-\" вместо выходного файла - "
      "стандартный\n"
      "вывод. Код возврата: 0 - готово, 1 - ошибка данных или файлов, 2 - неверные "
      "параметры.\n";
  return help;
}

int RunTelkCli(const Arguments& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << TopLevelHelp();
    return 2;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    out << TopLevelHelp();
    return 0;
  }
  if (name == "--version") {
    out << VersionText() << '\n';
    return 0;
  }
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const TCommand& c) { return c.name == name; });
  if (command == std::end(kCommands)) {
    err << "telk-cli: неизвестная команда \"" << name << "\" (см. telk-cli --help)\n";
    return 2;
  }
  return command->run(Arguments(args.begin() + 1, args.end()), out, err);
}

}  // namespace telk::cli
