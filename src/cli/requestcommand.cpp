/*
 * Implements telk-cli request: loads a schematic model and writes the request built from it, one
 * variable per volume, as request file lines to the -o file or standard output. Problems reported
 * while loading the model are printed as warnings.
 */
#include <exception>

#include "cli/commandtable.h"
#include "cli/options.h"
#include "request/requestfile.h"
#include "schematic/modelfile.h"
#include "schematic/modelrequest.h"
#include "shell/error.h"

namespace telk::cli {
namespace {

int Request(const TOptions& options, std::ostream& out, std::ostream& err) {
  const auto modelPath = options.Value("model");
  // --model is the only required input.
  if (!modelPath) throw TUsageError("нужен --model ФАЙЛ и ничего больше", true);
  TSchematicModel model;
  for (const std::string& note : LoadModelFileAnySeparator(ReadTextFile(*modelPath), model)) {
    err << "telk-cli request: " << *modelPath << ": " << note << '\n';
  }
  TRequest request;
  AppendModelRequest(model, request);
  // Lines use '.' as the decimal separator; WriteLines picks the -o file or the given out stream.
  WriteLines(RequestFileLines(request, '.'), options.Value("output"), out);
  return 0;
}

constexpr TOption kRequestOptions[] = {
    {"model", "ФАЙЛ_МОДЕЛИ", "файл модели (схема)"},
    {"o,output", "ФАЙЛ_ЗАПРОСА", "файл запроса (без него или \"-\" - стандартный вывод)"},
};

}  // namespace

// Binds the request command's name, summary, usage and help text to its options and to Request as
// its handler.
const TCommand kRequestCommand = {
    "request",
    "",
    "запрос по схеме: по переменной на каждый объем",
    "--model ФАЙЛ_МОДЕЛИ [-o ФАЙЛ_ЗАПРОСА]",
    "Пишет запрос, который окно создаёт кнопкой \"Создание Запроса из текущей модели\":\n"
    "по переменной на каждый объем схемы, серия за серией, с коэффициентами серий и\n"
    "временным окном 0 ... 999999 (файл Instrip, точка - десятичный разделитель).\n"
    "Без -o или с -o - - в стандартный вывод.\n",
    kRequestOptions,
    0,
    "нужен --model ФАЙЛ и ничего больше",
    Request,
};

}  // namespace telk::cli
