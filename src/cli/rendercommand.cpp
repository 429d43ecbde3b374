/*
 * Implements telk-cli render: paints the schematic model coloured by a result file's values at one
 * time or a series of times. The output is a picture file, PNG on standard output, a video, or
 * numbered PNG files in a folder. ReadRenderData reads every record into an animation table whose
 * column k + 1 must hold the value of the model's k-th drawn volume. Render rejects data with too
 * few value columns, and WarnAboutColumns compares CSV titles with what the model's request names.
 * A TOffscreenApplication is created before any painting.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "animation/animation.h"
#include "cli/drawingcommands.h"
#include "cli/numberoption.h"
#include "cli/offscreen.h"
#include "cli/options.h"
#include "cli/requestoptions.h"
#include "paint/picturefile.h"
#include "paint/schematicpainter.h"
#include "paint/videofile.h"
#include "reading/naming.h"
#include "schematic/modelfile.h"
#include "schematic/modelrequest.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "table/datatablefile.h"

namespace telk::cli {
namespace {

// The rows to animate, from a result file of any kind: a calculation's variables as the
// model's request names them (every record), a data file's columns in order, a CSV's by
// their titles (time, then "name code" of each column, as telk-cli extract --csv writes it).
struct RenderData {
  TAnimationTable table;
  std::vector<std::string> columns;  // the CSV's column titles; none for other files
};

RenderData ReadRenderData(const std::string& path, const TSchematicModel& model) {
  const std::unique_ptr<TResultFile> file = OpenOrThrow(path);
  RenderData data;
  TRequest request;
  // An unbounded window keeps every record.
  request.StartTime = -INFINITY;
  request.EndTime = INFINITY;
  if (IsCalculation(file->Kind())) {
    // For a calculation, the request comes from the model, so the columns line up with the drawn
    // volumes.
    AppendModelRequest(model, request);
  } else {
    const std::vector<std::string> titles = file->ColumnTitles();
    for (const std::string& title : titles) request.RequestItems.push_back(ColumnItem(title));
    if (file->Kind() == TResultKind::Csv) {
      // "time" is prepended, so columns[k + 1] corresponds to request item k.
      data.columns = {"time"};
      data.columns.insert(data.columns.end(), titles.begin(), titles.end());
    }
  }
  TExtractionResult read;
  const std::vector<float> rows = ScanRows(*file, request, read);
  ReportProblems(*file, std::cerr);
  // One extra column holds the time.
  data.table = TAnimationTable::OfWidth(request.RequestItems.size() + 1, '.');
  data.table.AppendRows(rows);
  return data;
}

// Names the columns whose variable is not the one the schematic shows at that place.
void WarnAboutColumns(const TSchematicModel& model, const std::vector<std::string>& columns,
                      std::ostream& err) {
  // Non-CSV files leave columns empty, so no check is made for them.
  if (columns.empty()) return;
  TRequest shown;
  AppendModelRequest(model, shown);
  std::vector<std::string> wrong;
  for (size_t k = 0; k < shown.RequestItems.size(); ++k) {
    const std::string& expected = shown.RequestItems[k].DisplayText;
    // When no title exists at k + 1, the volume is reported as having no column.
    if (k + 1 >= columns.size()) {
      wrong.push_back(std::to_string(k + 1) + " (нет столбца для " + expected + ")");
    } else if (columns[k + 1] != expected) {
      wrong.push_back(std::to_string(k + 1) + " (" + columns[k + 1] + " вместо " + expected + ")");
    }
  }
  if (wrong.empty()) return;
  err << "telk-cli render: предупреждение: столбцы данных не те, что показывает схема:";
  // At most three mismatches are listed and the rest are counted: five give three names and "и ещё
  // 2".
  for (size_t i = 0; i < wrong.size() && i < 3; ++i) err << (i ? ", " : " ") << wrong[i];
  if (wrong.size() > 3) err << " и ещё " << wrong.size() - 3;
  err << '\n';
}

void WritePng(const QImage& image, const std::optional<std::string>& path) {
  // With a real path the PNG is saved there; otherwise its bytes go to stdout and are flushed, and
  // an empty byte string counts as a failure.
  if (!IsStandardOutput(path)) {
    SavePng(image, *path);
    return;
  }
  const std::string bytes = PngBytes(image);
  if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    throw Error("Не удалось записать стандартный вывод");
  }
}

}  // namespace

int Render(const TOptions& options, std::ostream&, std::ostream& err) {
  const auto modelPath = options.Value("model"), dataPath = options.Value("data"),
             time = options.Value("time"), from = options.Value("from"), to = options.Value("to"),
             step = options.Value("step"), output = options.Value("output");
  const std::string size = options.Value("size").value_or("959x632");
  // Any of --from, --to or --step selects sequence mode. That mode then needs all three plus an
  // output that is not "-"; single-frame mode needs only --time.
  const bool sequence = from || to || step;
  if (!modelPath || !dataPath || !options.Positional().empty() ||
      (sequence ? !(from && to && step && output && *output != "-") : !time)) {
    throw TUsageError("нужны --model, --data и --time, или --from, --to, --step и -o ПАПКА", true);
  }
  const auto [width, height] = ParsePixelSize(size);
  // The height must leave at least 10 pixels for the schematic below the legend.
  if (width < 10 || height < kLegendHeight + 10) throw Error("Неверный размер \"" + size + "\"");

  // Fonts for the legend without a display.
  const TOffscreenApplication application;

  TSchematicModel model;
  for (const std::string& note : LoadModelFileAnySeparator(ReadTextFile(*modelPath), model)) {
    err << "telk-cli render: " << *modelPath << ": " << note << '\n';
  }
  const RenderData data = ReadRenderData(*dataPath, model);
  // Every drawn volume takes its value from its own column, the time's first.
  TRequest shown;
  AppendModelRequest(model, shown);
  // The time column is excluded from the count, with a guard for a table that has no columns.
  const size_t values = data.table.ColumnCount() > 0 ? data.table.ColumnCount() - 1 : 0;
  // Extra columns are allowed; fewer than the number of volumes is an error.
  if (values < shown.RequestItems.size()) {
    throw Error("В данных " + *dataPath + " столбцов значений " + std::to_string(values) +
                ", а объёмов на схеме " + std::to_string(shown.RequestItems.size()) +
                ": нужен столбец на каждый объём по порядку (такой запрос делает telk-cli "
                "request --model)");
  }
  WarnAboutColumns(model, data.columns, err);
  const TAnimationTable& table = data.table;
  const char sep = '.';
  const QSize schematic(width, height - kLegendHeight);
  TFrameLook look;
  look.Labels = options.Has("labels");
  look.View.Proportional = options.Has("proportional");
  if (!sequence) {
    const double t = NumberOption("--time", *time);
    const std::string path = output.value_or("frame.png");
    // A file of another picture kind is painted through SavePicture; PNG and standard output go
    // through RenderFrame and WritePng.
    if (!IsStandardOutput(output) && PictureKindOf(path) != TPictureKind::Png) {
      SavePicture(path, FrameSize(schematic, true), [&](QPainter& painter) {
        PaintFrame(painter, model, table, t, schematic, true, sep, look);
      });
      return 0;
    }
    WritePng(RenderFrame(model, table, t, schematic, true, sep, look), path);
    return 0;
  }
  const double first = NumberOption("--from", *from), last = NumberOption("--to", *to),
               by = NumberOption("--step", *step, TNumberRule::Positive);
  double fps = 10;
  if (const auto text = options.Value("fps")) {
    fps = NumberOption("--fps", *text, TNumberRule::Positive);
    // Rates above 1000 are rejected.
    if (fps > 1000) throw TUsageError("--fps: «" + *text + "» — нужно число не больше 1000");
  }
  if (IsVideoName(*output)) {
    // Frames go to ffmpeg as they are painted; the video appears whole or not at all.
    std::optional<TVideoWriter> video;
    int number = 1;
    // Each t is computed as first + by * number rather than by summing steps, so rounding errors
    // do not accumulate. The by * 1e-9 slack keeps the last time when arithmetic lands just above
    // it: 0 to 1 in steps of 0.1 gives 11 frames.
    for (double t = first; t <= last + by * 1e-9; t = first + by * number, ++number) {
      const QImage frame = RenderFrame(model, table, t, schematic, true, sep, look);
      // The writer is created from the first frame's size; when first > last no frame is painted
      // and no video is created.
      if (!video) video.emplace(*output, frame.size(), fps);
      video->Add(frame);
    }
    if (video) video->Finish();
    return 0;
  }
  std::filesystem::create_directories(*output);
  int number = 1;
  for (double t = first; t <= last + by * 1e-9; t = first + by * number, ++number) {
    char file[32];
    // Files are numbered from 1 with five digits: frame_00001.png, frame_00002.png, and so on.
    std::snprintf(file, sizeof file, "frame_%05d.png", number);
    SavePng(RenderFrame(model, table, t, schematic, true, sep, look),
            (std::filesystem::path(*output) / file).string());
  }
  return 0;
}

}  // namespace telk::cli
