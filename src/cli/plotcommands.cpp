#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "cli/commands.h"
#include "plotfile/catalogue.h"
#include "plotfile/datafile.h"
#include "plotfile/extraction.h"
#include "request/requestfile.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "shell/numbertext.h"

namespace telk::cli {
namespace {

constexpr const char* kCatalogueHelp =
    "Использование: telk-cli catalogue RSTPLT\n"
    "\n"
    "Печатает перечень переменных последнего блока переменных файла RSTPLT:\n"
    "по строке на имя, в порядке каталога, затем табуляция и коды имени через пробел\n"
    "в порядке файла.\n";

constexpr const char* kExtractHelp =
    "Использование: telk-cli extract RSTPLT --request ФАЙЛ [--start T] [--shift T] [--end T]\n"
    "                         [-o ФАЙЛ_ДАННЫХ] [--csv]\n"
    "\n"
    "Извлекает из RSTPLT временные зависимости переменных запроса (файл Instrip,\n"
    "временное окно - из него, если не задано здесь). Строки данных пишутся так же,\n"
    "как их сохраняет программа (два пробела перед каждой ячейкой, CR LF, точка как\n"
    "десятичный разделитель); без -o - в стандартный вывод. --csv пишет CSV со строкой\n"
    "заголовка (time и \"имя код\" переменных).\n";

constexpr size_t kFlushBytes = 1 << 20;

// Where rows go: a file written through a temporary file, or standard output.
class Output {
 public:
  explicit Output(const std::optional<std::string>& path) {
    if (path) file_.emplace(*path);
  }
  std::string& Buffer() { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  void Finish() {
    Flush();
    if (file_) {
      file_->Commit();
    } else if (std::fflush(stdout) != 0) {
      throw Error("Не удалось записать стандартный вывод");
    }
  }

 private:
  void Flush() {
    if (file_) {
      file_->Write(buffer_);
    } else if (std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
      throw Error("Не удалось записать стандартный вывод");
    }
    buffer_.clear();
  }
  std::optional<TAtomicFileWriter> file_;
  std::string buffer_;
};

// Rows handed from the reading thread to a writing thread in batches; at most a few
// batches wait, so memory stays small. The text of a large batch is made on two threads.
// An error of the writer ends the reading.
class TRowPipeline {
 public:
  // Appends the text of one row.
  using Formatter =
      std::function<void(std::string& out, float time, const float* values, size_t count)>;
  // Takes the text of a batch, in row order.
  using Writer = std::function<void(const std::string& text)>;

  TRowPipeline(Formatter format, Writer write)
      : format_(std::move(format)), write_(std::move(write)), thread_([this] { Run(); }) {}
  ~TRowPipeline() {
    if (thread_.joinable()) Close();
  }

  // False when the writer has failed.
  bool Add(float time, const std::vector<float>& values) {
    width_ = values.size();
    current_.push_back(time);
    current_.insert(current_.end(), values.begin(), values.end());
    if (current_.size() >= kBatchValues) Hand();
    return !failed_;
  }

  // Waits for the writer; throws what it threw.
  void Finish() {
    Hand();
    Close();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr size_t kBatchValues = 1 << 16;
  static constexpr size_t kWaitingBatches = 4;

  struct Batch {
    std::vector<float> values;
    size_t width = 0;
  };

  void Hand() {
    if (current_.empty()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < kWaitingBatches || failed_; });
    queue_.push_back({std::move(current_), width_});
    current_ = {};
    changed_.notify_all();
  }

  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void Run() {
    for (;;) {
      Batch batch;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return;
        batch = std::move(queue_.front());
        queue_.pop_front();
      }
      changed_.notify_all();
      if (failed_) continue;  // drain what is left
      try {
        const size_t stride = batch.width + 1;
        const size_t rows = batch.values.size() / stride;
        auto format = [&](size_t from, size_t to, std::string& out) {
          for (size_t r = from; r < to; ++r) {
            format_(out, batch.values[r * stride], batch.values.data() + r * stride + 1,
                    batch.width);
          }
        };
        const size_t half = rows >= 64 ? rows / 2 : rows;
        std::string second;
        std::thread helper;
        if (half < rows) helper = std::thread([&] { format(half, rows, second); });
        first_.clear();
        format(0, half, first_);
        if (helper.joinable()) helper.join();
        write_(first_);
        write_(second);
      } catch (...) {
        failure_ = std::current_exception();
        failed_ = true;
        changed_.notify_all();
      }
    }
  }

  Formatter format_;
  Writer write_;
  std::string first_;
  std::vector<float> current_;
  size_t width_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> queue_;
  bool closed_ = false;
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;
  std::thread thread_;
};

void OpenOrThrow(TPlotFile& file, const std::string& path) {
  if (!std::filesystem::exists(path)) throw Error("Файл " + path + " не найден");
  if (!file.Open(path)) throw Error("Файл " + path + " не открывается!");
}

void ReportProblems(const TPlotFile& file, std::ostream& err) {
  for (const std::string& problem : file.Problems()) err << "предупреждение: " << problem << '\n';
}

float TimeOption(const std::string& name, const std::string& text) {
  const auto value = ParseReal(text, '.');
  if (!value) throw Error("Значение " + name + " \"" + text + "\" не является числом");
  return static_cast<float>(*value);
}

}  // namespace

int RunCatalogueCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kCatalogueHelp;
    return 0;
  }
  if (args.size() != 1 || args[0].starts_with("-")) {
    err << kCatalogueHelp;
    return 2;
  }
  try {
    TPlotFile file;
    OpenOrThrow(file, args[0]);
    file.SetChunkSize(512);
    const auto catalogue = ReadCatalogue(file);
    ReportProblems(file, err);
    if (catalogue) {
      for (const TRstpltData& entry : *catalogue) {
        out << entry.Name << '\t';
        for (size_t i = 0; i < entry.Codes.size(); ++i) out << (i ? " " : "") << entry.Codes[i];
        out << '\n';
      }
    }
    out.flush();
    return out ? 0 : 1;
  } catch (const std::exception& error) {
    err << "telk-cli catalogue: " << error.what() << '\n';
    return 1;
  }
}

int RunExtractCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> plotPath, requestPath, outputPath, start, shift, end;
  bool csv = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::optional<std::string>& target) {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return true;
    };
    bool ok = true;
    if (a == "--help" || a == "-h") {
      out << kExtractHelp;
      return 0;
    } else if (a == "--request") {
      ok = value(requestPath);
    } else if (a == "--start") {
      ok = value(start);
    } else if (a == "--shift") {
      ok = value(shift);
    } else if (a == "--end") {
      ok = value(end);
    } else if (a == "-o") {
      ok = value(outputPath);
    } else if (a == "--csv") {
      csv = true;
    } else if (!a.starts_with("-") && !plotPath) {
      plotPath = a;
    } else {
      ok = false;
    }
    if (!ok) {
      err << kExtractHelp;
      return 2;
    }
  }
  if (!plotPath || !requestPath) {
    err << kExtractHelp;
    return 2;
  }
  try {
    TRequest request;
    if (!std::filesystem::exists(*requestPath)) throw Error("Файл " + *requestPath + " не найден");
    // Request files carry the separator of the system that wrote them: accept both.
    if (!ReadRequestFile(ReadTextFile(*requestPath), ',', request)) {
      throw Error("В файле запроса " + *requestPath + " нет строки заголовка (\"=\")");
    }
    if (start) request.StartTime = TimeOption("--start", *start);
    if (shift) request.ShiftTime = TimeOption("--shift", *shift);
    if (end) request.EndTime = TimeOption("--end", *end);

    TPlotFile file;
    OpenOrThrow(file, *plotPath);
    file.SetChunkSize(1 << 20);
    Output output(outputPath);
    std::string& buffer = output.Buffer();
    if (csv) {
      buffer += "time";
      for (const TQuerydata& item : request.RequestItems) {
        buffer += ',';
        AppendCsvField(buffer, item.DisplayText);
      }
      buffer += '\n';
    }
    // Reading and writing overlap: this thread reads rows, a second one turns them into
    // text and writes it.
    TRowPipeline pipeline(
        [csv](std::string& out, float time, const float* values, size_t count) {
          if (csv) {
            AppendShortestReal32(out, time);
            for (size_t k = 0; k < count; ++k) {
              out += ',';
              AppendShortestReal32(out, values[k]);
            }
            out += '\n';
          } else {
            AppendDataFileLine(out, time, std::span<const float>(values, count), '.');
            out += "\r\n";
          }
        },
        [&](const std::string& text) {
          buffer += text;
          output.FlushIfFull();
        });
    const TExtractionResult result = ExtractData(
        file, request,
        [&](float time, const std::vector<float>& values) { return pipeline.Add(time, values); });
    pipeline.Finish();
    for (size_t k = 0; k < request.RequestItems.size(); ++k) {
      if (result.variableLists > 0 && !result.itemFound[k]) {
        err << "telk-cli extract: переменной " << request.RequestItems[k].DisplayText
            << " нет в файле " << *plotPath << ": её столбец - нули\n";
      }
    }
    ReportProblems(file, err);
    output.Finish();
    return 0;
  } catch (const std::exception& error) {
    err << "telk-cli extract: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace telk::cli
