/*
 * Writes the schematic as text lines between "begin" and "end", and reads them back by appending
 * to a model. Each series line is followed by its telk-series, telk-name and optional telk-xtv
 * lines and by its vol lines, each vol optionally followed by a telk-true line; connector lines
 * come last. Series are referred to by their position in the file. The loader keeps attachments
 * and connectors until every line is read, because they may name a later series. Real numbers use
 * one decimal separator; LoadModelFileAnySeparator tries '.' and then ','.
 */
#include "schematic/modelfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/trim.h"

namespace telk {
namespace {

// Carries the series fields beyond the series line, including its attachment as a series index (-1
// for none).
constexpr std::string_view kSeriesExtra = "telk-series";
// Carries the name with its blanks, which the series line cannot hold.
constexpr std::string_view kSeriesName = "telk-name";
constexpr std::string_view kConnector = "telk-connector";
// After a volume drawn with other heights than its own: its true length and rise.
constexpr std::string_view kTrueVolume = "telk-true";
// A series whose variables are an XTV file's channels.
constexpr std::string_view kXtvSeries = "telk-xtv";

// The whole line when it has no blank.
std::string_view FirstWord(std::string_view line) { return line.substr(0, line.find(' ')); }

// The words after a line's keyword, taken one at a time: each step drops the text up to
// and including the first blank; a word ends at the next blank, and only the last word
// of the line may end at the line's end.
class WordReader {
 public:
  explicit WordReader(std::string_view line) : rest_(line) {}

  // Each call first drops the word returned before (the first call drops the keyword), so for
  // "series a b 1" the calls give "a", "b" and, only when last is true, "1". A word missing from
  // the middle of a line reads as empty.
  std::string Next(bool last) {
    const size_t blank = rest_.find(' ');
    if (blank != rest_.npos) rest_ = Trim(rest_.substr(blank + 1));
    const size_t end = rest_.find(' ');
    if (end == rest_.npos) return last ? std::string(rest_) : std::string();
    return std::string(Trim(rest_.substr(0, end)));
  }
  // The Error thrown here is what makes LoadModelFileAnySeparator read the file again with the
  // other separator.
  double Real(bool last, char sep) {
    const std::string word = Next(last);
    if (auto value = ParseReal(word, sep)) return *value;
    throw Error(NotANumberMessage(word));
  }
  int32_t Integer(bool last) { return IntOrZero(Next(last)); }

 private:
  std::string_view rest_;
};

// Blanks and control characters would split a word on reading, and an empty word would shift every
// later one, so both are written as underscores.
std::string OneWord(std::string text) {
  if (text.empty()) return "_";
  for (char& c : text) {
    if (static_cast<unsigned char>(c) <= 32) c = '_';
  }
  return text;
}

}  // namespace

std::vector<std::string> LoadModelFile(const TextLines& raw, char sep, TSchematicModel& model) {
  std::vector<std::string> odd;
  size_t i = 0;
  while (i < raw.size() && FirstWord(Trim(raw[i])) != "begin") ++i;
  if (i == raw.size()) {
    odd.push_back("В файле модели нет строки begin: ничего не прочитано.");
    return odd;
  }
  // The file's series indexes count from here, so a file loaded into a non-empty model still finds
  // its own series.
  const int firstNew = model.Count();
  TSeries* current = nullptr;
  struct Attachment {
    TSeries* series;
    int target;
  };
  std::vector<Attachment> attachments;
  struct ConnectorLine {
    int32_t junction;
    std::array<int32_t, 6> words;  // series, volume and place of each end
  };
  std::vector<ConnectorLine> connectors;
  bool ended = false;
  for (++i; i < raw.size(); ++i) {
    const std::string_view line = Trim(raw[i]);
    const std::string_view keyword = FirstWord(line);
    if (keyword == "end") {
      ended = true;
      break;
    }
    WordReader words(line);
    if (keyword == "series") {
      current = &model.AddSeries(std::make_unique<TSeries>());
      current->Name = words.Next(false);
      current->Parameter = words.Next(false);
      current->RangeMin = words.Real(false, sep);
      current->RangeMax = words.Real(false, sep);
      current->StartX = words.Real(false, sep);
      current->StartY = words.Real(false, sep);
      // The colour scale is the line's last word.
      current->ColourScale = static_cast<TColourScale>(words.Integer(true));
    } else if (keyword == "vol") {
      if (current == nullptr) {
        odd.push_back("Строка " + std::to_string(i + 1) + ": объем vol до первой серии пропущен.");
        continue;
      }
      TVol volume;
      volume.DX = words.Real(false, sep);
      volume.DY = words.Real(false, sep);
      volume.ComponentNumber = words.Integer(false);
      volume.VolumeNumber = words.Integer(false);
      volume.Size = words.Integer(false);
      volume.Shape = static_cast<TShape>(words.Integer(true));
      // A loaded volume is taken as drawn: its length is its drawn run, for example DX 3 and DY 4
      // give 5, unless a telk-true line follows.
      volume.Length = std::sqrt(volume.DX * volume.DX + volume.DY * volume.DY);
      current->Volumes.push_back(volume);
    } else if (keyword == kTrueVolume && current != nullptr && !current->Volumes.empty()) {
      TVol& volume = current->Volumes.back();
      volume.Length = words.Real(false, sep);
      volume.TrueRise = words.Real(true, sep);
    } else if (keyword == kXtvSeries && current != nullptr) {
      current->XtvChannels = true;
    } else if (keyword == kSeriesName && current != nullptr) {
      // Everything after the keyword and one blank, so inner blanks survive; a bare keyword gives
      // an empty name.
      current->Name =
          line.size() > kSeriesName.size() ? std::string(line.substr(kSeriesName.size() + 1)) : "";
    } else if (keyword == kSeriesExtra && current != nullptr) {
      current->Shape = static_cast<TShape>(words.Integer(false));
      current->Size = words.Integer(false);
      current->RequestMultiplier = words.Real(false, sep);
      current->RequestAddend = words.Real(false, sep);
      current->SourceKind = static_cast<TSourceKind>(words.Integer(false));
      current->ComponentNumber = words.Integer(false);
      current->MeshPoint = words.Integer(false);
      const int target = words.Integer(false);
      current->AttachMode = static_cast<TAttachMode>(words.Integer(false));
      current->Shift = words.Integer(true);
      // A negative target, written for a series attached to nothing, leaves it detached.
      if (target >= 0) attachments.push_back({current, target});
    } else if (keyword == kConnector) {
      ConnectorLine c{};
      c.junction = words.Integer(false);
      for (size_t w = 0; w < c.words.size(); ++w)
        c.words[w] = words.Integer(w + 1 == c.words.size());
      connectors.push_back(c);
    }
  }
  const auto seriesAt = [&](int32_t index) -> const TSeries* {
    const int at = firstNew + index;
    // A connector end whose index falls outside the series read from this file gives null, and the
    // connector is dropped below.
    return index >= 0 && at < model.Count() ? model.Series[static_cast<size_t>(at)].get() : nullptr;
  };
  for (const ConnectorLine& c : connectors) {
    const TSeries* from = seriesAt(c.words[0]);
    const TSeries* to = seriesAt(c.words[3]);
    const auto place = [](int32_t word) {
      // A place outside 0..2 is clamped, so 7 reads as Middle and -1 as Start.
      return static_cast<TSeriesPoint::TAt>(std::clamp(word, 0, 2));
    };
    if (from == nullptr || to == nullptr) continue;
    model.Connectors.push_back(
        {c.junction, {from, c.words[1], place(c.words[2])}, {to, c.words[4], place(c.words[5])}});
  }
  for (const Attachment& a : attachments) {
    const int index = firstNew + a.target;
    // Only the upper bound is checked, because targets were kept only when not negative.
    if (index < model.Count())
      a.series->AttachedTo = model.Series[static_cast<size_t>(index)].get();
  }
  // Starts stay as the file gives them; attachments are not resolved here.
  for (const auto& series : model.Series) UpdateSeries(*series);
  // A file with no "end" keeps everything read up to its last line, along with this message.
  if (!ended) odd.push_back("В файле модели нет строки end: прочитано всё до конца файла.");
  return odd;
}

TextLines ModelFileLines(const TSchematicModel& model, char sep) {
  auto real = [sep](double value) { return FormatRealExact(value, sep); };
  TextLines lines = {"begin"};
  for (const auto& s : model.Series) {
    // The fields are written in the order LoadModelFile reads them back.
    lines.push_back("series " + OneWord(s->Name) + " " + OneWord(s->Parameter) + " " +
                    real(s->RangeMin) + " " + real(s->RangeMax) + " " + real(s->StartX) + " " +
                    real(s->StartY) + " " + std::to_string(Stored(s->ColourScale)));
    lines.push_back(std::string(kSeriesExtra) + " " + std::to_string(Stored(s->Shape)) + " " +
                    std::to_string(s->Size) + " " + real(s->RequestMultiplier) + " " +
                    real(s->RequestAddend) + " " + std::to_string(Stored(s->SourceKind)) + " " +
                    std::to_string(s->ComponentNumber) + " " + std::to_string(s->MeshPoint) + " " +
                    std::to_string(model.IndexOf(s->AttachedTo)) + " " +
                    std::to_string(Stored(s->AttachMode)) + " " + std::to_string(s->Shift));
    // The series line holds only the single-word form of the name; this line restores the full
    // name on loading.
    lines.push_back(std::string(kSeriesName) + " " + s->Name);
    if (s->XtvChannels) lines.push_back(std::string(kXtvSeries));
    for (const TVol& v : s->Volumes) {
      lines.push_back("vol " + real(v.DX) + " " + real(v.DY) + " " +
                      std::to_string(v.ComponentNumber) + " " + std::to_string(v.VolumeNumber) +
                      " " + std::to_string(v.Size) + " " + std::to_string(Stored(v.Shape)));
      // (A volume drawn as it is needs none: a loaded one is taken as drawn.)
      if (v.TrueRise && (*v.TrueRise != v.DY || v.Length != std::hypot(v.DX, v.DY))) {
        lines.push_back(std::string(kTrueVolume) + " " + real(v.Length) + " " + real(*v.TrueRise));
      }
    }
  }
  // A connector end whose series is not in the model is written as -1, and such a connector is
  // dropped when loading.
  for (const TConnector& c : model.Connectors) {
    const auto end = [&](const TSeriesPoint& p) {
      return std::to_string(model.IndexOf(p.Series)) + " " + std::to_string(p.Volume) + " " +
             std::to_string(static_cast<int32_t>(p.At));
    };
    lines.push_back(std::string(kConnector) + " " + std::to_string(c.Junction) + " " + end(c.From) +
                    " " + end(c.To));
  }
  lines.push_back("end");
  return lines;
}

std::vector<std::string> LoadModelFileAnySeparator(const TextLines& lines, TSchematicModel& model) {
  const int before = model.Count();
  // A '.' that parses every real wins. Any word ParseReal rejects throws, and the model is rolled
  // back before the ',' attempt, whose own Error reaches the caller.
  try {
    return LoadModelFile(lines, '.', model);
  } catch (const Error&) {
    model.Series.erase(model.Series.begin() + before, model.Series.end());  // read again
    // Connectors are only added after every line has been read, so a throw leaves none to the
    // dropped series; this check holds regardless.
    std::erase_if(model.Connectors, [&](const TConnector& c) {
      return model.IndexOf(c.From.Series) < 0 || model.IndexOf(c.To.Series) < 0;
    });
    return LoadModelFile(lines, ',', model);
  }
}

}  // namespace telk
