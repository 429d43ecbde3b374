#include <exception>

#include "cli/commands.h"
#include "cli/options.h"
#include "deck/componenttable.h"
#include "deck/deckreader.h"
#include "shell/textfile.h"

namespace telk::cli {
namespace {

constexpr const char* kDeckHelp =
    "Использование: telk-cli deck ФАЙЛ\n"
    "\n"
    "Читает входной файл RELAP5 (indta) и печатает таблицу компонентов, упорядоченную\n"
    "по номерам, как её показывает окно \"Компоненты модели\" (первая строка - заголовок),\n"
    "затем пустую строку и таблицу связей (первая строка - заголовок).\n"
    "Одна строка таблицы - одна строка вывода, ячейки разделены табуляцией; UTF-8.\n";

void PrintTable(const TTableRows& rows, std::ostream& out) {
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out << '\t';
      out << row[c];
    }
    out << '\n';
  }
}

}  // namespace

int RunDeckCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  TOptions options;
  if (const auto code = options.Parse("deck", args, {}, kDeckHelp, out, err)) return *code;
  if (options.Positional().size() != 1) {
    err << "telk-cli deck: нужен один входной файл (см. telk-cli deck --help)\n";
    return 2;
  }
  try {
    TDeck deck = ParseDeck(ReadTextFile(options.Positional().front()));
    SortComponentTable(deck.ComponentTable);
    PrintTable(deck.ComponentTable, out);
    out << '\n';
    PrintTable(deck.JunctionTable, out);
    out.flush();
    return out ? 0 : 1;
  } catch (const std::exception& error) {
    err << "telk-cli deck: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace telk::cli
