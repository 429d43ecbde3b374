// The real main window on a large restart-plot file, where the user waits: offscreen, the
// buttons clicked through Qt's test functions.
//
//   build/bench/window_bench [FILE [VARIABLES [RECORDS]]]
//
// Uses (or writes) the file of plotfile_bench and the same data as a long run writes it,
// then for 10 and 1,000 variables of each, in a process of its own so that its peak memory
// is the whole program's, the best of three:
//   fill      from the click on "Заполнить из Rstplt" until the table's rows are painted
//   transfer  from the click on "Перенести данные" until the animation table is filled
//   peak      the program's peak resident memory, against the numbers' own size
// and `cat` of the file in the same run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <string>

#include "benchfiles.h"
#include "tempdir.h"
#include "ui/Unit1.h"
#include "ui/datatablepanel.h"
#include "ui/requestpage.h"
#include "ui/requestpanel.h"
#include "ui/stringgrid.h"
#include "ui/userdialogs.h"

namespace {

using telk::bench::Clock;
using telk::bench::Seconds;

// Every file dialog answers with the plot file; messages are counted, not shown.
class TBenchDialogs final : public telk::TUserDialogs {
 public:
  explicit TBenchDialogs(QString file) : file_(std::move(file)) {}
  QString OpenFileName(const QString&, const QString&) override { return file_; }
  QString SaveFileName(const QString&, const QString&) override { return {}; }
  void Message(const QString& text, const QString&) override {
    std::printf("message: %s\n", text.toStdString().c_str());
  }
  bool Confirm(const QString&, const QString&) override { return false; }
  int ChooseItem(const QString&, const QString&, const QStringList&) override { return -1; }
  TAnswer YesNoCancel(const QString&, const QString&) override { return TAnswer::Cancel; }
  std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }

 private:
  QString file_;
};

struct Figures {
  double fill = 0, transfer = 0, peakMb = 0, rows = 0;
};

Figures Measure(const std::string& path, const telk::TRequest& request) {
  Figures f;
  telk::test::TempDir dir;  // the program's vkt.cfg goes there
  std::filesystem::current_path(dir.path());
  int argc = 1;
  char name[] = "window_bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  TBenchDialogs dialogs(QString::fromStdString(path));
  const std::unique_ptr<telk::TForm1> form1 = telk::CreateMainWindows(dialogs);
  form1->resize(1200, 800);
  form1->show();
  telk::TRequestPage* page = form1->TabSheet4;
  form1->PageControl1->setCurrentWidget(page);
  form1->Document.Request = request;
  page->RequestPanel->ShowRequest();
  page->RequestPanel->ShowTimeWindow();
  QApplication::processEvents();

  auto start = Clock::now();
  QTest::mouseClick(page->DataTablePanel->BitBtn22, Qt::LeftButton);
  page->DataTablePanel->StringGrid2->viewport()->repaint();
  f.fill = Seconds(start);
  f.rows = static_cast<double>(form1->Document.DataTable.DataRows());

  start = Clock::now();
  QTest::mouseClick(page->DataTablePanel->BitBtn5, Qt::LeftButton);
  f.transfer = Seconds(start);
  if (form1->Document.AnimationTable.DataRows() != form1->Document.DataTable.DataRows()) {
    std::printf("the transfer did not fill the animation table!\n");
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  f.peakMb = usage.ru_maxrss / 1024.0;
  std::filesystem::current_path(dir.path().parent_path());
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const telk::bench::TBigFile big = telk::bench::BigFileFromArguments(argc, argv);
  for (const auto& [label, path] :
       {std::pair<const char*, std::string>{"plain", big.path}, {"long run", big.longRunPath}}) {
    const double cat = telk::bench::CatSeconds(path);
    std::printf("%s: cat %.3f s\n", label, cat);
    for (const int count : {10, 1000}) {
      const telk::TRequest request = telk::bench::SpreadRequest(big.variables, count);
      Figures best;
      best.fill = best.transfer = 1e9;
      for (int run = 0; run < 3; ++run) {
        const Figures f =
            telk::bench::MeasureInChild<Figures>([&] { return Measure(path, request); });
        best.fill = std::min(best.fill, f.fill);
        best.transfer = std::min(best.transfer, f.transfer);
        best.peakMb = std::max(best.peakMb, f.peakMb);
        best.rows = f.rows;
      }
      const double numbersMb = count * best.rows * 4 / 1048576.0;
      std::printf("  %4d variables x %.0f rows\n", count, best.rows);
      std::printf("    fill      %8.3f s   %5.2f x cat\n", best.fill, best.fill / cat);
      std::printf("    transfer  %8.2f ms\n", best.transfer * 1e3);
      std::printf("    peak      %8.0f MB  (numbers %.0f MB; 1.4 x numbers + 150 MB = %.0f MB)\n",
                  best.peakMb, numbersMb, 1.4 * numbersMb + 150);
    }
  }
  if (big.temporary) {
    std::filesystem::remove(big.path);
    std::filesystem::remove(big.longRunPath);
  }
  return 0;
}
