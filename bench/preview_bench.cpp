// Drawing a long time history on the preview page: 1,000,000 points against 2,000, each
// from the data table's texts to a painted 1000 x 600 chart; repaints with long runs beside
// the table's curve. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QToolButton>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "shell/numbertext.h"
#include "ui/Unit1.h"
#include "ui/datatablepanel.h"
#include "ui/previewpage.h"
#include "ui/qtbridge.h"
#include "ui/requestpage.h"
#include "ui/requestpanel.h"
#include "ui/stringgrid.h"
#include "ui/userdialogs.h"

namespace {

class SilentDialogs final : public telk::TUserDialogs {
 public:
  QString openAnswer;  // the file a user picks in an open dialog
  QString OpenFileName(const QString&, const QString&) override { return openAnswer; }
  QString SaveFileName(const QString&, const QString&) override { return {}; }
  void Message(const QString&, const QString&) override {}
  bool Confirm(const QString&, const QString&) override { return false; }
  int ChooseItem(const QString&, const QString&, const QStringList&) override { return -1; }
  TAnswer YesNoCancel(const QString&, const QString&) override { return TAnswer::Cancel; }
  std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
};

// The preview page of a main window whose data table holds one history of n points.
struct Preview {
  SilentDialogs dialogs;
  std::unique_ptr<telk::TForm1> form1;
  telk::TPreviewPage* page = nullptr;
};

std::unique_ptr<Preview> PreviewOf(size_t points) {
  auto preview = std::make_unique<Preview>();
  auto& form1 = preview->form1;
  SilentDialogs& dialogs = preview->dialogs;
  form1 = telk::CreateMainWindows(dialogs);
  form1->resize(1300, 700);
  form1->PageControl1->setCurrentIndex(3);
  telk::TPreviewPage* page = form1->TabSheet5;
  preview->page = page;
  page->Chart1->resize(1000, 600);

  telk::TDataTable table({{"time", "p"}, {"0", "1"}}, telk::LocaleDecimalSeparator());
  for (size_t i = 0; i < points; ++i) {
    const double t = static_cast<double>(i) * 1e-3;
    const float value[] = {static_cast<float>(1e5 + 1e4 * std::sin(t * 7) + (i % 13))};
    table.AppendRow(static_cast<float>(t), value);
  }
  form1->Document.Request.RequestItems = {telk::MakeQueryItem("p", "1", 1, 0)};
  form1->TabSheet4->RequestPanel->ShowRequest();
  form1->Document.DataTable = std::move(table);
  form1->TabSheet4->DataTablePanel->ShowDataTable();
  page->Button10Click();
  page->ListBox14->setCurrentRow(0);
  QApplication::processEvents();
  page->ListBox14Click();
  return preview;
}

// A click on the variable: the column's texts read once, reduced, handed to the chart, painted.
void ReadAndDraw(benchmark::State& state) {
  const auto preview = PreviewOf(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    preview->page->ListBox14Click();
    const QPixmap painted = preview->page->Chart1->grab();
    benchmark::DoNotOptimize(painted.cacheKey());
  }
}
BENCHMARK(ReadAndDraw)->Arg(2000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Drawing the points already read (as after a zoom or "Авто масштаб"): reduction, chart, paint.
void Draw(benchmark::State& state) {
  const auto preview = PreviewOf(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    preview->page->AutoScale();
    const QPixmap painted = preview->page->Chart1->grab();
    benchmark::DoNotOptimize(painted.cacheKey());
  }
}
BENCHMARK(Draw)->Arg(2000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The table's curve of 2,000 points with a run beside it, added as a user adds one: a CSV of
// n noisy records (a measurement) over the same time.
std::unique_ptr<Preview> PreviewWithRun(size_t runPoints) {
  auto preview = PreviewOf(2000);
  if (runPoints == 0) return preview;
  const std::string path = "/tmp/telk-bench-run.csv";
  {
    std::ofstream out(path);
    out << "time,p 1\n";
    uint32_t noise = 12345;
    for (size_t i = 0; i < runPoints; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const double t = 2.0 * static_cast<double>(i) / static_cast<double>(runPoints);
      out << t << ',' << 1e5 + 1e4 * std::sin(t * 7) + static_cast<double>(noise >> 20) << '\n';
    }
  }
  preview->dialogs.openAnswer = QString::fromStdString(path);
  preview->page->BitBtnRunAdd->click();
  QApplication::processEvents();
  std::remove(path.c_str());
  return preview;
}

// A repaint of the chart (a mouse move, a resize): the table's curve alone, and with a noisy
// run of 20,000 records or a run of 1,000,000 beside it, dashed as runs are.
void RepaintWithRun(benchmark::State& state) {
  const auto preview = PreviewWithRun(static_cast<size_t>(state.range(0)));
  int width = 1000;
  for (auto _ : state) {
    // A resize by a pixel each time: laid out and painted anew, nothing from a cache.
    width = width == 1000 ? 1001 : 1000;
    preview->page->Chart1->resize(width, 600);
    QApplication::processEvents();
    const QPixmap painted = preview->page->Chart1->grab();
    benchmark::DoNotOptimize(painted.cacheKey());
  }
}
BENCHMARK(RepaintWithRun)->Arg(0)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
