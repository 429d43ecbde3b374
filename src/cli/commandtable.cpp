/*
 * Builds telk-cli's help texts and dispatches a command line to one of the commands in the fixed
 * table. RunTelkCli answers help and version itself, finds the command by its exact name and
 * passes on the remaining arguments. RunCommand parses the options, checks the number of
 * positionals and turns exceptions into exit codes: 2 for usage errors and 1 for any other.
 * Columns lays out the help in two columns and wraps it by counting UTF-8 characters.
 */
#include "cli/commandtable.h"

#include <algorithm>
#include <exception>

namespace telk::cli {
namespace {

// The help lists the commands in the order of this table.
constexpr const TCommand* kCommands[] = {
    &kDeckCommand,    &kCatalogueCommand, &kExtractCommand, &kStatsCommand,
    &kCompareCommand, &kModelCommand,     &kRequestCommand, &kRenderCommand,
    &kProfileCommand, &kEnsembleCommand,  &kPlotCommand,    &kReportCommand,
};

// Characters, not bytes: the help is Cyrillic in UTF-8.
size_t Width(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the other bytes are counted:
  // "ёж" is 4 bytes and has a width of 2.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// `head`, then `text` from column `column` (on a new line when the head reaches it), its
// words wrapped to lines of at most kHelpWidth characters, each further line indented to it.
constexpr size_t kHelpWidth = 90;

std::string Columns(const std::string& head, std::string_view text, size_t column) {
  std::string line = head;
  size_t width = Width(head);
  // A head must leave at least one space before the column. With column 21, a head of width 20 is
  // padded by one space, while a head of width 21 goes on its own line.
  if (width + 1 > column) {
    line += '\n';
    width = 0;
  }
  line += std::string(column - width, ' ');
  width = column;
  bool first = true;
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    // A word that does not fit starts a new, indented line; a single word longer than the room
    // left after the column is not broken.
    if (!first && width + 1 + Width(word) > kHelpWidth) {
      line += '\n' + std::string(column, ' ');
      width = column;
    } else if (!first) {
      line += ' ';
      ++width;
    }
    line += word;
    width += Width(word);
    first = false;
  }
  return line + '\n';
}

// "o,output" with its value → "-o, --output ФАЙЛ".
std::string OptionHead(const TOption& option) {
  std::string head;
  std::string_view names = option.names;
  while (!names.empty()) {
    const size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    if (!head.empty()) head += ", ";
    // A one-letter name gets one dash ("-o"); a longer one gets two ("--output").
    head += (name.size() == 1 ? "-" : "--") + std::string(name);
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  if (option.value != nullptr) head += " " + std::string(option.value);
  return head;
}

}  // namespace

std::span<const TCommand* const> Commands() { return kCommands; }

std::string TopLevelHelp() {
  std::string help =
      "Использование: telk-cli КОМАНДА [АРГУМЕНТЫ]\n"
      "               telk-cli --version\n"
      "\n"
      "Команды:\n";
  for (const TCommand* command : kCommands) {
    std::string head = "  " + std::string(command->name);
    if (!command->arguments.empty()) head += " " + std::string(command->arguments);
    help += Columns(head, command->summary, 21);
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

std::string CommandHelp(const TCommand& command) {
  std::string help = "Использование: telk-cli " + std::string(command.name) + " " +
                     std::string(command.usage) + "\n\n" + std::string(command.text);
  if (!command.options.empty()) {
    help += "\nПараметры:\n";
    for (const TOption& option : command.options) {
      help += Columns("  " + OptionHead(option), option.description, 26);
    }
  }
  return help;
}

int RunCommand(const TCommand& command, const Arguments& args, std::ostream& out,
               std::ostream& err) {
  const std::string name(command.name);
  TOptions options;
  // When Parse gives a code, the command does not run and that code is returned.
  if (const auto code =
          options.Parse(name, args, command.options, CommandHelp(command), out, err)) {
    return *code;
  }
  try {
    // A negative positionals count means any number of positionals is accepted.
    if (command.positionals >= 0 &&
        options.Positional().size() != static_cast<size_t>(command.positionals)) {
      throw TUsageError(std::string(command.positionalsWanted), true);
    }
    return command.run(options, out, err);
  } catch (const TUsageError& error) {
    err << "telk-cli " << name << ": " << error.what();
    if (error.SeeHelp()) err << " (см. telk-cli " << name << " --help)";
    err << '\n';
    return 2;
  } catch (const std::exception& error) {
    err << "telk-cli " << name << ": " << error.what() << '\n';
    return 1;
  }
}

int RunTelkCli(const Arguments& args, std::ostream& out, std::ostream& err) {
  // With no arguments the help goes to the error stream and the exit code is 2.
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
                                    [&](const TCommand* c) { return c->name == name; });
  if (command == std::end(kCommands)) {
    err << "telk-cli: неизвестная команда \"" << name << "\" (см. telk-cli --help)\n";
    return 2;
  }
  // The command's own name is dropped; the command receives only what follows it.
  return RunCommand(**command, Arguments(args.begin() + 1, args.end()), out, err);
}

}  // namespace telk::cli
