#include "cli/options.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <map>

#include "shell/csv.h"
#include "shell/error.h"

namespace telk::cli {
namespace {

QStringList Names(const char* names) {
  return QString::fromLatin1(names).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The option named in one of the parser's own error texts ("Missing value after '--x'.").
QString QuotedName(const QString& text) {
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("'([^']*)'")).match(text);
  return match.hasMatch() ? match.captured(1) : text;
}

}  // namespace

std::optional<int> TOptions::Parse(std::string_view command, const Arguments& args,
                                   std::initializer_list<TOption> options, std::string_view help,
                                   std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
  parser.addOption(QCommandLineOption(QStringLiteral("version")));
  for (const TOption& option : options) {
    parser.addOption(option.value ? QCommandLineOption(Names(option.names), QString(),
                                                       QString::fromUtf8(option.value))
                                  : QCommandLineOption(Names(option.names)));
  }
  QStringList arguments = {QStringLiteral("telk-cli")};
  for (const std::string& a : args) arguments.append(QString::fromStdString(a));

  const std::string prefix = "telk-cli " + std::string(command) + ": ";
  if (!parser.parse(arguments)) {
    const QStringList unknown = parser.unknownOptionNames();
    const QString error = parser.errorText();
    if (!unknown.isEmpty()) {
      const QString& name = unknown.front();
      err << prefix << "неизвестный параметр " << (name.size() == 1 ? "-" : "--")
          << name.toStdString() << " (см. telk-cli " << command << " --help)\n";
    } else if (error.startsWith(QStringLiteral("Unexpected value"))) {
      err << prefix << "параметр " << QuotedName(error).toStdString() << " не принимает значения\n";
    } else {
      err << prefix << "у параметра " << QuotedName(error).toStdString() << " нет значения\n";
    }
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    out << help;
    return 0;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    out << VersionText() << '\n';
    return 0;
  }
  // The options as given: each name the parser found, in order, with the next of its values.
  std::map<QString, QString> longNames;
  for (const TOption& option : options) {
    const QStringList names = Names(option.names);
    for (const QString& name : names) longNames[name] = names.back();
  }
  std::map<QString, qsizetype> taken;
  for (const QString& found : parser.optionNames()) {
    const auto known = longNames.find(found);
    if (known == longNames.end()) continue;
    const QStringList values = parser.values(known->second);
    const qsizetype k = taken[known->second]++;
    given_.push_back(
        {known->second.toStdString(), k < values.size() ? values[k].toStdString() : std::string()});
  }
  for (const QString& value : parser.positionalArguments()) {
    positional_.push_back(value.toStdString());
  }
  return std::nullopt;
}

bool TOptions::Has(std::string_view name) const {
  for (const Given& given : given_) {
    if (given.name == name) return true;
  }
  return false;
}

std::optional<std::string> TOptions::Value(std::string_view name) const {
  std::optional<std::string> last;
  for (const Given& given : given_) {
    if (given.name == name) last = given.value;
  }
  return last;
}

std::vector<std::string> TOptions::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const Given& given : given_) {
    if (given.name == name) values.push_back(given.value);
  }
  return values;
}

void WriteLines(const TextLines& lines, const std::optional<std::string>& path, std::ostream& out) {
  if (!IsStandardOutput(path)) {
    WriteTextFile(*path, lines);
    return;
  }
  for (const std::string& line : lines) out << line << '\n';
  out.flush();
  if (!out) throw Error("Не удалось записать стандартный вывод");
}

std::string VersionText() { return "telk-cli " TELK_VERSION; }

void AppendTableLine(std::string& text, const std::vector<std::string>& fields, bool csv) {
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) text += csv ? ',' : '\t';
    if (csv) {
      AppendCsvField(text, fields[k]);
    } else {
      text += fields[k];
    }
  }
  text += '\n';
}

}  // namespace telk::cli
