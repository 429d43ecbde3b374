/*
 * Implements the model command, which builds one schematic model step by step from the options in
 * command-line order, as the windows would, and writes it in model-file format. --deck parses a
 * RELAP5 input into tables and cards; --xtv instead names a result file whose own plant
 * description --all uses, and each of the two clears the other. --component, --heat and --all add
 * series to the shared model, and --load merges model files into it. An exception stops the
 * building, is reported in one line and gives exit code 1; the model is then written only with
 * --partial.
 */
#include <exception>
#include <filesystem>
#include <optional>

#include "cli/commandtable.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "deck/componenttable.h"
#include "deck/deckcards.h"
#include "deck/deckreader.h"
#include "schematic/builders.h"
#include "schematic/modelfile.h"
#include "schematic/plantlayout.h"
#include "schematic/xtvplant.h"
#include "shell/error.h"
#include "shell/numbertext.h"

namespace telk::cli {
namespace {

// A parsed deck. Tables are filled first and the cards are built from their deck text straight
// after, so code reached through NeedDeck can dereference cards.
struct Deck {
  TDeck tables;
  std::optional<TDeckCards> cards;
};

// Guards the options that need a deck; after --xtv, which resets the deck, they fail here as well.
const Deck& NeedDeck(const std::optional<Deck>& deck) {
  if (!deck) throw Error("сначала нужен --deck");
  return *deck;
}

// Spec is CCC with optional :flip and :attach, searched anywhere in the text, and the number is
// the text before the first colon. For example, "120:flip:attach" builds row 120 reversed and
// attached to the last series.
void AddComponent(TSchematicModel& model, const Deck& deck, const std::string& spec, int shape,
                  int size) {
  const std::string number = spec.substr(0, spec.find(':'));
  const bool flipped = spec.find(":flip") != std::string::npos;
  const bool attach = spec.find(":attach") != std::string::npos;
  const TTableRows& rows = deck.tables.ComponentTable;
  // Starts at 1, so row 0 is never matched. Column 0 is the number, column 2 the type, and the
  // first matching row that is not a HeatStruct wins.
  for (size_t r = 1; r < rows.size(); ++r) {
    if (rows[r][0] == number && rows[r][2] != "HeatStruct") {
      BuildSeriesFromComponent(model, *deck.cards, rows[r][0], rows[r][1],
                               {flipped, attach, shape, size}, '.');
      return;
    }
  }
  throw Error("в таблице компонентов нет компоненты " + number);
}

// Spec is H:ROW with ROW counted from 1. A missing or unreadable part becomes 0 through IntOrZero,
// and the range check refuses row 0. For example, "1001:3" uses junctions[2], which must be a
// HeatStruct entry numbered 1001.
void AddHeatStructure(TSchematicModel& model, const Deck& deck, const std::string& spec) {
  const size_t colon = spec.find(':');
  const int32_t h = IntOrZero(spec.substr(0, colon));
  const int32_t row = colon == std::string::npos ? 0 : IntOrZero(spec.substr(colon + 1));
  const auto& junctions = deck.tables.Model.Junctions;
  if (row < 1 || static_cast<size_t>(row) > junctions.size()) {
    throw Error("в таблице связей нет строки " + std::to_string(row));
  }
  const TRelapCompJun& entry = junctions[static_cast<size_t>(row - 1)];
  if (entry.Number != h || entry.Type != "HeatStruct") {
    throw Error("строка " + std::to_string(row) + " таблицы связей - не связь теплоструктуры " +
                std::to_string(h));
  }
  // A null result means that no volume it adjoins is in the model yet, so those volumes must be
  // added by earlier options.
  if (BuildHeatStructureSeries(model, *deck.cards, h, entry) == nullptr) {
    throw Error("для теплоструктуры " + std::to_string(h) +
                " в схеме нет объемов, к которым она примыкает");
  }
}

// The plant a result file describes by itself (an XTV file's components, their geometry and
// junctions).
TPlant ReadFilePlant(const std::string& path) {
  // Opens the file or throws. When the file has no plant, a problem with its head is reported in
  // place of the general message.
  const std::unique_ptr<TResultFile> file = OpenOrThrow(path);
  std::optional<TPlant> plant = file->Plant();
  if (!plant) {
    if (std::optional<std::string> cut = file->HeadProblem()) throw Error(*cut);
    throw Error("В файле " + path + " нет описания установки (его даёт файл XTV)");
  }
  return std::move(*plant);
}

int Model(const TOptions& options, std::ostream& out, std::ostream& err) {
  // A stray positional argument is thrown before the try below, so it leaves Model as a usage
  // error rather than as exit code 1.
  if (!options.Positional().empty()) {
    throw TUsageError("лишний аргумент " + options.Positional().front(), true);
  }
  TSchematicModel model;
  int code = 0;
  try {
    std::optional<Deck> deck;
    std::optional<std::string> xtvPath;
    // Defaults for --component volumes. A later --shape or --size affects only the options after
    // it, since options are applied in order.
    int shape = 2, size = 5;
    // In the order given, as the user would press the buttons.
    for (const auto& [option, value] : options.InOrder()) {
      // Options without a branch here (output, partial, to-scale, heat-structures) pass through
      // this loop unused and are read through Has or Value.
      if (option == "deck") {
        xtvPath.reset();
        // emplace replaces any earlier deck, so later options use only the last --deck.
        deck.emplace();
        deck->tables = ParseDeck(ReadTextFile(value));
        SortComponentTable(deck->tables.ComponentTable);
        deck->cards.emplace(deck->tables.Model.DeckText);
      } else if (option == "xtv") {
        xtvPath = value;
        deck.reset();
      } else if (option == "shape") {
        shape = IntOrZero(value);
      } else if (option == "size") {
        size = IntOrZero(value);
      } else if (option == "component") {
        AddComponent(model, NeedDeck(deck), value, shape, size);
      } else if (option == "heat") {
        AddHeatStructure(model, NeedDeck(deck), value);
      } else if (option == "all" && xtvPath && !deck) {
        const TPlantLayout layout =
            BuildXtvPlant(model, ReadFilePlant(*xtvPath), options.Has("to-scale"));
        for (const std::string& line : PlantLayoutReport(layout)) {
          err << "telk-cli model: " << line << '\n';
        }
      } else if (option == "all") {
        const Deck& chosen = NeedDeck(deck);
        const TPlantLayout layout =
            BuildWholePlant(model, chosen.tables.Model, *chosen.cards,
                            {options.Has("heat-structures"), options.Has("to-scale")},
                            {false, false, shape, size}, '.');
        for (const std::string& line : PlantLayoutReport(layout)) {
          err << "telk-cli model: " << line << '\n';
        }
      } else if (option == "load") {
        // Notes from loading are only reported; they do not stop the command or change the exit
        // code.
        for (const std::string& note : LoadModelFileAnySeparator(ReadTextFile(value), model)) {
          err << "telk-cli model: " << value << ": " << note << '\n';
        }
      }
    }
  } catch (const std::exception& error) {
    // After the first failing option nothing more is built, so --partial writes exactly what the
    // options before it made.
    err << "telk-cli model: " << error.what() << '\n';
    code = 1;
  }
  // Nothing at the target after an error, as every command; the part built before it only
  // when asked for.
  if (code == 0 || options.Has("partial")) {
    // The decimal separator is fixed as '.'. A failure to write still throws from here, after any
    // error line has already gone to err.
    WriteLines(ModelFileLines(model, '.'), options.Value("output"), out);
  }
  return code;
}

// Option table for the parser and the help; an entry without a value name is a flag.
constexpr TOption kModelOptions[] = {
    {"deck", "ФАЙЛ", "входной файл RELAP5, из которого строится схема"},
    {"xtv", "ФАЙЛ",
     "вместо --deck для --all: файл XTV, из компонент и связей которого строится схема"},
    {"shape", "N", "вид объемов для --component (по умолчанию 2)"},
    {"size", "N", "размер объемов для --component (по умолчанию 5)"},
    {"component", "CCC[:flip][:attach]",
     "как кнопка \"Компонента\" для строки компоненты CCC (flip - перевернутая, attach - "
     "прикрепить к последней серии)"},
    {"heat", "H:СТРОКА",
     "как кнопка \"Связи\" для теплоструктуры H и строки СТРОКА (с 1) таблицы связей"},
    {"all", nullptr,
     "как кнопка \"Вся схема\": серии всех гидродинамических компонент, расставленные по связям; "
     "на стандартный поток ошибок - связи, концы которых не сходятся по высоте, и число "
     "пересечений"},
    {"heat-structures", nullptr, "с --all: и поверхности теплоструктур"},
    {"to-scale", nullptr,
     "с --all: в истинном масштабе, как флажок \"В масштабе\" (иначе горизонтальные длины "
     "укорочены, чтобы схема читалась)"},
    {"load", "ФАЙЛ_МОДЕЛИ", "как загрузка файла модели"},
    {"o,output", "ФАЙЛ", "файл модели (без него или \"-\" - стандартный вывод)"},
    {"partial", nullptr, "при ошибке записать часть схемы, построенную до неё"},
};

}  // namespace

// Registers the command as "model" with its usage, help text and option table; Model runs once the
// options are parsed.
const TCommand kModelCommand = {
    "model",
    "",
    "схема, построенная из входного файла и файлов модели",
    "[--deck ФАЙЛ | --xtv ФАЙЛ] [--shape N] [--size N]\n"
    "                       [--component CCC[:flip][:attach]]... [--heat H:СТРОКА]...\n"
    "                       [--all [--heat-structures] [--to-scale]] [--load ФАЙЛ_МОДЕЛИ]...\n"
    "                       [-o ФАЙЛ] [--partial]",
    "Строит схему так же, как окна, в порядке параметров.\n"
    "Пишет модель в формате файла модели (точка - десятичный разделитель), без -o или с\n"
    "-o - - в стандартный вывод. При ошибке ничего не пишется, код возврата 1; с --partial\n"
    "пишется часть схемы, построенная до ошибки.\n",
    kModelOptions,
    -1,
    "",
    Model,
};

}  // namespace telk::cli
