/*
 * Turns a TRunSummary into one byte string and back. SummaryBytes writes a fixed header and then
 * each field in a fixed order through TWriter; SummaryFromBytes reads the same fields in the same
 * order through TReader, so the two must change together. The reader rejects any count the
 * remaining bytes cannot hold. After reading, it checks that the samples, grid indices and figures
 * agree with the variables, and throws Error otherwise.
 */
#include "ensemble/runsummary.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "shell/error.h"

namespace telk {
namespace {

// The leading bytes of every summary; SummaryFromBytes rejects input that does not start with them
// and parses only what follows.
constexpr std::string_view kMagic = "TELK ensemble run 1\n";

// Numbers as their bytes in this machine's order (the nodes of a cluster share it), texts and
// arrays after their length.
class TWriter {
 public:
  template <typename T>
  void Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Put(const std::string& text) {
    Put<uint64_t>(text.size());
    bytes_ += text;
  }
  // The double is written even when empty (as 0), so every optional takes exactly nine bytes and
  // the reader always reads both parts.
  void Put(const std::optional<double>& value) {
    Put<uint8_t>(value.has_value());
    Put<double>(value.value_or(0));
  }
  template <typename T>
  void PutArray(const std::vector<T>& values) {
    Put<uint64_t>(values.size());
    bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
  }
  void Raw(std::string_view bytes) { bytes_ += bytes; }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class TReader {
 public:
  explicit TReader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  T Get() {
    T value;
    std::memcpy(&value, Take(sizeof value), sizeof value);
    return value;
  }
  std::string GetText() {
    const uint64_t size = Count(1);
    return std::string(Take(size), size);
  }
  std::optional<double> GetOptional() {
    const bool has = Get<uint8_t>() != 0;
    const double value = Get<double>();
    return has ? std::optional<double>(value) : std::nullopt;
  }
  template <typename T>
  std::vector<T> GetArray() {
    const uint64_t size = Count(sizeof(T));
    std::vector<T> values(size);
    if (size) std::memcpy(values.data(), Take(size * sizeof(T)), size * sizeof(T));
    return values;
  }
  // A count of items of `itemBytes` that the rest of the bytes can hold.
  uint64_t Count(size_t itemBytes) {
    const uint64_t count = Get<uint64_t>();
    // Bounds the count by the bytes left, so a damaged length cannot cause a huge allocation; for
    // example, 24 bytes left with itemBytes 8 allow at most 3 items, while itemBytes 0 skips the
    // bound.
    if (itemBytes && count > (bytes_.size() - at_) / itemBytes) Damaged();
    return count;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  [[noreturn]] static void Damaged() { throw Error("Файл сводки прогона повреждён или обрезан"); }
  const char* Take(size_t size) {
    if (size > bytes_.size() - at_) Damaged();
    const char* from = bytes_.data() + at_;
    at_ += size;
    return from;
  }
  std::string_view bytes_;
  size_t at_ = 0;
};

void PutFigures(TWriter& out, const THistoryFigures& f) {
  out.Put<int64_t>(f.records);
  for (const double value : {f.firstTime, f.first, f.lastTime, f.last, f.minimum, f.minimumTime,
                             f.maximum, f.maximumTime, f.mean, f.integral}) {
    out.Put<double>(value);
  }
  out.Put<uint64_t>(f.crossings.size());
  for (const TCrossing& crossing : f.crossings) {
    out.Put<double>(crossing.value);
    out.Put(crossing.up);
    out.Put(crossing.down);
  }
  out.Put(f.drift);
  out.Put(f.range);
}

THistoryFigures GetFigures(TReader& in) {
  THistoryFigures f;
  f.records = in.Get<int64_t>();
  for (double* value : {&f.firstTime, &f.first, &f.lastTime, &f.last, &f.minimum, &f.minimumTime,
                        &f.maximum, &f.maximumTime, &f.mean, &f.integral}) {
    *value = in.Get<double>();
  }
  // A crossing is 8 bytes plus two 9-byte optionals, so 24 bytes each is only a lower bound that
  // caps the count; a short tail is still caught later by Take.
  f.crossings.resize(in.Count(sizeof(double) * 3));
  for (TCrossing& crossing : f.crossings) {
    crossing.value = in.Get<double>();
    crossing.up = in.GetOptional();
    crossing.down = in.GetOptional();
  }
  f.drift = in.GetOptional();
  f.range = in.GetOptional();
  return f;
}

}  // namespace

std::string SummaryBytes(const TRunSummary& s) {
  TWriter out;
  out.Raw(kMagic);
  out.Put(s.run);
  out.Put(s.problem);
  out.Put<double>(s.grid.origin);
  out.Put<double>(s.grid.step);
  out.PutArray(s.grid.times);
  out.Put<uint64_t>(s.variables.size());
  for (const std::string& name : s.variables) out.Put(name);
  out.Put<int64_t>(s.firstIndex);
  out.Put<uint64_t>(s.points);
  out.PutArray(s.samples);
  out.Put<uint64_t>(s.figures.size());
  for (const auto& figures : s.figures) {
    out.Put<uint8_t>(figures.has_value());
    if (figures) PutFigures(out, *figures);
  }
  return out.Take();
}

TRunSummary SummaryFromBytes(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) throw Error("Это не файл сводки прогона telk-cli ensemble");
  TReader in(bytes.substr(kMagic.size()));
  TRunSummary s;
  s.run = in.GetText();
  s.problem = in.GetText();
  s.grid.origin = in.Get<double>();
  s.grid.step = in.Get<double>();
  s.grid.times = in.GetArray<double>();
  // Each name takes at least its 8-byte length, so the count is bounded by that.
  s.variables.resize(in.Count(sizeof(uint64_t)));
  for (std::string& name : s.variables) name = in.GetText();
  s.firstIndex = in.Get<int64_t>();
  s.points = in.Get<uint64_t>();
  s.samples = in.GetArray<float>();
  // Each entry takes at least its flag byte.
  s.figures.resize(in.Count(1));
  for (auto& figures : s.figures) {
    if (in.Get<uint8_t>()) figures = GetFigures(in);
  }
  const size_t width = s.variables.size();
  // Samples go variable by variable, so there must be exactly width × points of them; for example,
  // 3 variables and 10 points need 30 floats, and no variables need no samples.
  const bool samplesFit =
      width == 0 ? s.samples.empty()
                 : s.samples.size() % width == 0 && s.samples.size() / width == s.points;
  // A stepped grid only bounds the indices by 2^52; a grid of listed times needs the samples
  // inside it, so firstIndex + points ≤ times.size(), for example firstIndex 90 with at most 10
  // points for 100 times.
  const bool gridFits =
      std::isfinite(s.grid.origin) && std::isfinite(s.grid.step) && s.grid.step >= 0 &&
      (s.grid.Stepped()
           ? std::abs(s.firstIndex) < (int64_t{1} << 52) && s.points < (uint64_t{1} << 52)
           : s.points == 0 ||
                 (s.firstIndex >= 0 && static_cast<uint64_t>(s.firstIndex) <= s.grid.times.size() &&
                  s.points <= s.grid.times.size() - s.firstIndex));
  // Leftover bytes, or a figures list that is not one per variable, also mark the bytes as
  // damaged.
  if (!in.AtEnd() || !samplesFit || !gridFits || s.figures.size() != width) {
    throw Error("Файл сводки прогона повреждён или обрезан");
  }
  return s;
}

}  // namespace telk
