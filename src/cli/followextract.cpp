/*
 * Follows a result file that is still being written: a SIGINT handler is installed for the whole
 * call, the rows already readable are written, then the file is polled every 100 ms and rescanned
 * whenever it grew. Following ends on idleness, on an interrupt, or when the file shrank or was
 * replaced. Every row goes through one reused text buffer and is flushed at once. The single
 * TResultReading made from the request is scanned each time, and its Result is returned on every
 * exit.
 */
#include "cli/followextract.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "shell/error.h"

namespace telk::cli {
namespace {

// Written only by the signal handler and read by the polling loop; a volatile sig_atomic_t is what
// a handler may set.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

// Ctrl+C ends the following instead of the program, while it lasts.
class TInterruptCatcher {
 public:
  TInterruptCatcher() {
    interrupted = 0;
    // The previous handler is kept so that the destructor can put it back, which returns Ctrl+C to
    // its earlier effect once following ends.
    previous_ = std::signal(SIGINT, OnInterrupt);
  }
  ~TInterruptCatcher() { std::signal(SIGINT, previous_); }
  TInterruptCatcher(const TInterruptCatcher&) = delete;
  TInterruptCatcher& operator=(const TInterruptCatcher&) = delete;

 private:
  void (*previous_)(int) = SIG_DFL;
};

}  // namespace

TExtractionResult FollowRows(TResultFile& file, const TRequest& request,
                             const TRowPipeline::Formatter& format, std::FILE* out,
                             double idleSeconds, std::ostream& err) {
  using Clock = std::chrono::steady_clock;
  const TInterruptCatcher catcher;
  std::vector<char> text;
  const TRowHandler writeRow = [&](float time, const std::vector<float>& values) {
    text.resize(format.Room(values.size()));
    const auto size = static_cast<size_t>(
        format.Write(text.data(), time, values.data(), values.size()) - text.data());
    if (std::fwrite(text.data(), 1, size, out) != size || std::fflush(out) != 0) {
      throw Error("Не удалось записать строку данных");
    }
    return true;
  };
  const std::unique_ptr<TResultReading> extraction = file.Read(request);
  extraction->Scan(writeRow);
  auto lastGrowth = Clock::now();
  const auto idle = std::chrono::duration<double>(idleSeconds);
  // The idle clock restarts only on growth. With idleSeconds 5, a file left untouched ends the
  // loop after about 5 to 5.1 s, and an interrupt is seen within one 100 ms sleep.
  while (interrupted == 0 && Clock::now() - lastGrowth < idle) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    switch (file.Refresh()) {
      case TFileWindow::Change::None:
        break;
      case TFileWindow::Change::Grew:
        extraction->Scan(writeRow);
        lastGrowth = Clock::now();
        break;
      case TFileWindow::Change::Shrank:
      case TFileWindow::Change::Replaced:
        err << "telk-cli extract: файл " << file.Path().string()
            << " стал короче или заменён (новый расчёт?): слежение окончено\n";
        return extraction->Result();
    }
  }
  return extraction->Result();
}

}  // namespace telk::cli
