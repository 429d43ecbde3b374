#include <exception>

#include "cli/commands.h"
#include "cli/options.h"
#include "request/requestfile.h"
#include "schematic/modelfile.h"
#include "schematic/modelrequest.h"
#include "shell/error.h"

namespace telk::cli {
namespace {

constexpr const char* kRequestHelp =
    "Использование: telk-cli request --model ФАЙЛ_МОДЕЛИ [-o ФАЙЛ_ЗАПРОСА]\n"
    "\n"
    "Пишет запрос, который окно создаёт кнопкой \"Создание Запроса из текущей модели\":\n"
    "по переменной на каждый объем схемы, серия за серией, с коэффициентами серий и\n"
    "временным окном 0 ... 999999 (файл Instrip, точка - десятичный разделитель).\n"
    "Без -o или с -o - - в стандартный вывод.\n";

}  // namespace

int RunRequestCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  TOptions options;
  if (const auto code = options.Parse("request", args, {{"model", "ФАЙЛ"}, {"o,output", "ФАЙЛ"}},
                                      kRequestHelp, out, err)) {
    return *code;
  }
  const auto modelPath = options.Value("model");
  if (!modelPath || !options.Positional().empty()) {
    err << "telk-cli request: нужен --model ФАЙЛ и ничего больше (см. telk-cli request --help)\n";
    return 2;
  }
  try {
    TSchematicModel model;
    for (const std::string& note : LoadModelFileAnySeparator(ReadTextFile(*modelPath), model)) {
      err << "telk-cli request: " << *modelPath << ": " << note << '\n';
    }
    TRequest request;
    AppendModelRequest(model, request);
    WriteLines(RequestFileLines(request, '.'), options.Value("output"), out);
    return 0;
  } catch (const std::exception& error) {
    err << "telk-cli request: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace telk::cli
