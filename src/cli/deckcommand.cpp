/*
 * Parses the input file named by the single argument. It prints the file's component table, sorted
 * by SortComponentTable, then an empty line, then its junction table, each row as tab-separated
 * cells.
 */
#include <exception>

#include "cli/commandtable.h"
#include "cli/options.h"
#include "deck/componenttable.h"
#include "deck/deckreader.h"
#include "shell/textfile.h"

namespace telk::cli {
namespace {

void PrintTable(const TTableRows& rows, std::ostream& out) {
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out << '\t';
      out << row[c];
    }
    out << '\n';
  }
}

// A read or parse failure throws, and RunCommand turns that into exit 1. The return value itself
// is 1 only when writing to out failed.
int Deck(const TOptions& options, std::ostream& out, std::ostream&) {
  TDeck deck = ParseDeck(ReadTextFile(options.Positional().front()));
  SortComponentTable(deck.ComponentTable);
  PrintTable(deck.ComponentTable, out);
  out << '\n';
  PrintTable(deck.JunctionTable, out);
  // The flush comes before the state check, so a write failure still sitting in the buffer shows
  // up in the result.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace

const TCommand kDeckCommand = {
    "deck",
    "ФАЙЛ",
    "таблицы компонентов и связей входного файла RELAP5",
    "ФАЙЛ",
    "Читает входной файл RELAP5 (indta) и печатает таблицу компонентов, упорядоченную\n"
    "по номерам, как её показывает окно \"Компоненты модели\" (первая строка - заголовок),\n"
    "затем пустую строку и таблицу связей (первая строка - заголовок).\n"
    "Одна строка таблицы - одна строка вывода, ячейки разделены табуляцией; UTF-8.\n",
    {},
    1,
    "нужен один входной файл",
    Deck,
};

}  // namespace telk::cli
