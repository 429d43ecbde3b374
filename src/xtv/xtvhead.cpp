/*
 * Reads the head of an XTV file from its bytes. TXdr yields the XDR items of one piece, ReadStart
 * reads the start block with them, and ReadXtvHead then walks the tagged blocks up to DataStart,
 * giving each block its own bounded TXdr. A TFault from TXdr is caught by the reader of the block
 * and thrown again as an Error that names the file, and the block by its tag and offset. GD1A,
 * GDJn and VARD blocks fill the component read last, so GCHd must come before them. At the end the
 * dynamic variables must account for every value of an edit, and the channel names are built from
 * them.
 */
#include "xtv/xtvhead.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "shell/bigendian.h"
#include "shell/error.h"

namespace telk {
namespace {

// The version whose layout is read: a tag, a revision and a length before every block.
constexpr int32_t kTaggedVersion = 5;
// Every block starts with its tag (a 4-letter string: 8 bytes), a revision and its length.
constexpr int64_t kBlockHead = 16;

// A fault of the file's bytes, told where it is by the reader that meets it. `short_`: the
// bytes ran out at `at` where `what` was expected.
struct TFault {
  std::string what;
  bool short_ = false;
  int64_t at = 0;
};

// XDR items read in turn from a piece of the file: big-endian 4-byte integers, 8-byte
// reals, strings and arrays padded to four bytes. Reading past the piece's end is a fault.
class TXdr {
 public:
  // `at` and `end` are offsets into `bytes` itself. The end is held to the span's size, so an
  // `end` past the bytes given cannot let a read go beyond them.
  TXdr(std::span<const unsigned char> bytes, int64_t at, int64_t end)
      : bytes_(bytes), at_(at), end_(std::min<int64_t>(end, static_cast<int64_t>(bytes.size()))) {}

  int64_t At() const { return at_; }
  int64_t Left() const { return end_ - at_; }

  int32_t Int() {
    Need(4, "целое");
    const uint32_t v = BigEndian32(bytes_.data() + at_);
    at_ += 4;
    return static_cast<int32_t>(v);
  }
  double Real() {
    Need(8, "число");
    const uint64_t v = BigEndian64(bytes_.data() + at_);
    at_ += 8;
    return std::bit_cast<double>(v);
  }
  std::string String() {
    const int32_t length = Int();
    // The length is checked against what is left before any copy, so a negative or oversized
    // length becomes a fault rather than a read past the end. This fault is not `short_`, so it
    // reads as damage and not as a file that ends early.
    if (length < 0 || length > Left()) throw TFault{"строка длины " + std::to_string(length)};
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_),
                     static_cast<size_t>(length));
    at_ += Padded(length);
    // The padding of the piece's last item may run past its end: a length of 5 moves `at_` by 8.
    // Holding `at_` at `end_` keeps Left() from going negative.
    if (at_ > end_) at_ = end_;
    // Fortran pads its fields with blanks; a C writer with zeros.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    // Leading blanks go too, so "  GCHd  " becomes "GCHd"; a string of blanks alone becomes empty.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
  }
  std::vector<double> Reals() {
    const int32_t count = Int();
    // The product is taken in 64 bits and checked before the vector is made, so a damaged count
    // can neither overflow nor allocate a huge array.
    if (count < 0 || int64_t{count} * 8 > Left()) {
      throw TFault{"массив из " + std::to_string(count) + " чисел"};
    }
    std::vector<double> values(static_cast<size_t>(count));
    for (double& v : values) v = Real();
    return values;
  }
  void Skip(int64_t n) {
    Need(n, "данные");
    at_ += n;
  }

  // Rounds up to a multiple of four: 0→0, 5→8, 8→8.
  static int64_t Padded(int64_t n) { return (n + 3) / 4 * 4; }

 private:
  void Need(int64_t n, const char* what) const {
    // Need raises the only `short_` faults, and these carry the offset where the bytes ran out.
    // ReadStart uses that to tell a file that ends inside its head.
    if (n > Left()) throw TFault{std::string("нет места для: ") + what, true, at_};
  }

  std::span<const unsigned char> bytes_;
  int64_t at_;
  int64_t end_;
};

std::string Prefix(const std::string& file) { return "Файл " + file + ": "; }

// The start block; `at` ends after it.
TXtvHead ReadStart(TXdr& xdr, const std::string& file, bool whole) {
  TXtvHead head;
  try {
    const std::string identification = xdr.String();
    // The identification must begin with "XTV"; rfind at 0 tests the prefix only.
    if (identification.rfind("XTV", 0) != 0) throw Error(Prefix(file) + "это не файл XTV.");
    head.Major = xdr.Int();
    head.Minor = xdr.Int();
    head.Revision = xdr.Int();
    // The minor number and the revision are read before the check, so the message can name the
    // whole version.
    if (head.Major != kTaggedVersion) {
      throw Error(Prefix(file) + "XTV версии " + std::to_string(head.Major) + "." +
                  std::to_string(head.Minor) + " не читается (читаются файлы версии 5).");
    }
    head.RealSize = xdr.Int();
    if (head.RealSize != 4 && head.RealSize != 8) {
      throw Error(Prefix(file) + "размер чисел записей " + std::to_string(head.RealSize) +
                  " (бывает 4 или 8).");
    }
    // These counts are passed over: ReadXtvHead finds the blocks by walking them up to DataStart
    // instead.
    xdr.Int();  // units blocks
    xdr.Int();  // components
    xdr.Int();  // static variables
    xdr.Int();  // dynamic variables
    xdr.Int();  // static channels
    head.DynamicChannels = xdr.Int();
    head.DataStart = xdr.Int();
    head.DataLength = xdr.Int();
    // The offset of the Points field itself, taken before it is read.
    head.PointsOffset = xdr.At();
    head.Points = xdr.Int();
    for (int spare = 0; spare < 4; ++spare) xdr.Int();
    xdr.String();  // the data's layout
    head.Units = xdr.String();
    for (int field = 0; field < 4; ++field) xdr.String();  // host, system, date, time
    head.Title = xdr.String();
  } catch (const TFault& fault) {
    // Only bytes that are the whole file and ran out at a Need become "ends inside the head". The
    // text after ": " is the part Need added, which names what was expected. Any other fault reads
    // as a damaged head.
    if (whole && fault.short_) {
      throw Error(Prefix(file) + "файл кончается внутри заголовка: на смещении " +
                  std::to_string(fault.at) + " ожидалось " +
                  fault.what.substr(fault.what.find(": ") + 2) + ".");
    }
    throw Error(Prefix(file) + "заголовок повреждён (" + fault.what + ").");
  }
  // Each field by itself: its value as the file holds it (unsigned, as XDR's words are).
  const auto word = [](int32_t value) { return std::to_string(static_cast<uint32_t>(value)); };
  if (head.DynamicChannels < 1) {
    throw Error(Prefix(file) + "заголовок повреждён: значений в записи " +
                word(head.DynamicChannels) + ".");
  }
  if (head.Points < 0) {
    throw Error(Prefix(file) + "заголовок повреждён: число записей " + word(head.Points) + ".");
  }
  // The edits may not start before the start block has ended.
  if (head.DataStart < xdr.At()) {
    throw Error(Prefix(file) + "заголовок повреждён: записи начинаются на смещении " +
                word(static_cast<int32_t>(head.DataStart)) + ", внутри заголовка (он длиной " +
                std::to_string(xdr.At()) + " байт).");
  }
  // An example: 3 values of 8 bytes must give a length of 20 + 24 = 44.
  if (head.DataLength != 20 + int64_t{head.DynamicChannels} * head.RealSize) {
    throw Error(Prefix(file) + "заголовок повреждён: длина записи " +
                word(static_cast<int32_t>(head.DataLength)) + " байт, а " +
                std::to_string(head.DynamicChannels) + " значений по " +
                std::to_string(head.RealSize) + " байта дают " +
                std::to_string(20 + int64_t{head.DynamicChannels} * head.RealSize) + ".");
  }
  return head;
}

// A block's tag at `at`: a string of four letters or digits; none when the bytes are no tag.
std::optional<std::string> TagAt(std::span<const unsigned char> bytes, int64_t at, int64_t end) {
  // A tag is an XDR string of length 4: a length word of 4, then four letters or digits, 8 bytes
  // in all.
  if (end - at < 8 || BigEndian32(bytes.data() + at) != 4) return std::nullopt;
  std::string tag(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
  for (char c : tag) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      return std::nullopt;
    }
  }
  return tag;
}

void ReadComponentHeader(TXdr& xdr, TXtvHead& head) {
  TPlantComponent component;
  component.Id = xdr.Int();
  component.Substructure = xdr.Int();
  component.Type = xdr.String();
  component.Title = xdr.String();
  component.Dimension = xdr.Int();
  head.Components.push_back(std::move(component));
}

void ReadOneDimensional(TXdr& xdr, TPlantComponent& component) {
  std::vector<double> faces = xdr.Reals();
  std::vector<double> gravity = xdr.Reals();
  std::vector<double> areas = xdr.Reals();
  // Each array is read before this test, so a later block that is damaged still throws even though
  // only the first block's arrays are kept.
  if (!component.Faces.empty()) return;  // the first template's: the cells'
  component.Faces = std::move(faces);
  component.Gravity = std::move(gravity);
  component.Areas = std::move(areas);
}

void ReadJunction(TXdr& xdr, TPlantComponent& component) {
  TPlantJunction junction;
  junction.Id = xdr.Int();
  junction.CellI = xdr.Int();
  junction.CellJ = xdr.Int();
  junction.CellK = xdr.Int();
  const std::string face = xdr.String();
  // Only the face string's first letter is kept; an empty string gives a blank.
  junction.Face = face.empty() ? ' ' : face.front();
  component.Junctions.push_back(junction);
}

void ReadVariable(TXdr& xdr, TXtvHead& head) {
  TXtvVariable variable;
  variable.Name = xdr.String();
  variable.Label = xdr.String();
  variable.UnitType = xdr.String();
  variable.Unit = xdr.String();
  variable.Position = xdr.String();
  // A variable counts as static only when this field is exactly "TI"; any other value makes it
  // dynamic.
  variable.Dynamic = xdr.String() != "TI";
  for (int attribute = 0; attribute < 4; ++attribute) xdr.String();  // colours, vectors...
  xdr.Int();                                                         // its template
  variable.Length = xdr.Int();
  if (variable.Length < 0) throw TFault{"длина переменной " + std::to_string(variable.Length)};
  // The last component read. ReadXtvHead faults on a VARD that comes before any component, so the
  // index is never taken from an empty list.
  variable.Component = head.Components.size() - 1;
  // Positions such as "1dFa" mark the variable as one on faces, and its component lists it so.
  if (variable.Position.find("Fa") != std::string::npos) {
    head.Components.back().FaceVariables.push_back(variable.Name);
  }
  head.Variables.push_back(std::move(variable));
}

}  // namespace

bool LooksLikeXtv(std::span<const unsigned char> head) {
  // The first word is the identification's big-endian length: its top three bytes are zero and its
  // low byte is at least 3. The "XTV" text must follow at offset 4.
  return head.size() >= 7 && head[0] == 0 && head[1] == 0 && head[2] == 0 && head[3] >= 3 &&
         std::memcmp(head.data() + 4, "XTV", 3) == 0;
}

TXtvHead ReadXtvStart(std::span<const unsigned char> head, const std::string& file, bool whole) {
  TXdr xdr(head, 0, static_cast<int64_t>(head.size()));
  return ReadStart(xdr, file, whole);
}

std::string XtvChannelName(const TXtvVariable& variable, const TPlantComponent& component,
                           int32_t index) {
  // Component 0 gives the name alone. A single 0D value adds "-" and the component's number; every
  // other case adds CellPlace.
  if (component.Id == 0) return variable.Name;
  if (variable.Length == 1 && variable.Position == "0D") {
    return variable.Name + "-" + std::to_string(component.Id);
  }
  return variable.Name + CellPlace(component.Id, index);
}

TXtvHead ReadXtvHead(std::span<const unsigned char> bytes, const std::string& file) {
  TXdr start(bytes, 0, static_cast<int64_t>(bytes.size()));
  // `whole` is false here because the bytes are only checked against DataStart afterwards, when
  // the start block has told where the edits begin.
  TXtvHead head = ReadStart(start, file, false);
  if (static_cast<int64_t>(bytes.size()) < head.DataStart) {
    throw Error(Prefix(file) + "заголовок короче, чем обещан (" + std::to_string(head.DataStart) +
                " байт).");
  }
  int64_t at = start.At();
  // A tail before DataStart that is shorter than a block's head is left unread.
  while (at + kBlockHead <= head.DataStart) {
    const std::optional<std::string> tag = TagAt(bytes, at, head.DataStart);
    if (!tag) {
      throw Error(Prefix(file) + "на смещении " + std::to_string(at) + " нет метки блока.");
    }
    // (after the tag, its revision)
    const auto length = static_cast<int32_t>(BigEndian32(bytes.data() + at + 12));
    // The length includes the block's 16-byte head, so a length below 16 could not move the walk
    // forward. The second test keeps each block inside the head.
    if (length < kBlockHead || at + length > head.DataStart) {
      throw Error(Prefix(file) + "блок «" + *tag + "» на смещении " + std::to_string(at) +
                  " длины " + std::to_string(length) + " выходит за заголовок.");
    }
    // The reader's piece ends at the block's end, so a reader of a block can never run into the
    // next one.
    TXdr xdr(bytes, at + kBlockHead, at + length);
    try {
      // A GD1A or GDJn block that comes before any component falls through and is passed over;
      // only VARD faults.
      const bool inComponent = !head.Components.empty();
      if (*tag == "GCHd") {
        ReadComponentHeader(xdr, head);
      } else if (*tag == "GD1A" && inComponent) {
        ReadOneDimensional(xdr, head.Components.back());
      } else if (*tag == "GDJn" && inComponent) {
        ReadJunction(xdr, head.Components.back());
      } else if (*tag == "VARD") {
        if (!inComponent) throw TFault{"переменная до первой компоненты"};
        ReadVariable(xdr, head);
      }  // other blocks (templates' sizes, axes, static data) are passed over
    } catch (const TFault& fault) {
      throw Error(Prefix(file) + "блок «" + *tag + "» на смещении " + std::to_string(at) +
                  " повреждён (" + fault.what + ").");
    }
    at += length;
  }
  // Starts at 1 for the time. An example: dynamic variables of lengths 1 and 10 give 12, which
  // must equal DynamicChannels.
  int64_t defined = 1;
  for (const TXtvVariable& variable : head.Variables) {
    if (variable.Dynamic) defined += variable.Length;
  }
  if (defined != head.DynamicChannels) {
    throw Error(Prefix(file) + "переменные заголовка дают " + std::to_string(defined) +
                " значений записи, а записи держат " + std::to_string(head.DynamicChannels) + ".");
  }
  // Channels and ChannelVariable grow together, one entry per value of an edit. The time comes
  // first with kNoVariable, then the dynamic variables in the order of the head; static ones are
  // skipped.
  head.Channels = {"time"};
  head.ChannelVariable = {kNoVariable};
  for (size_t v = 0; v < head.Variables.size(); ++v) {
    const TXtvVariable& variable = head.Variables[v];
    if (!variable.Dynamic) continue;
    for (int32_t k = 0; k < variable.Length; ++k) {
      head.Channels.push_back(XtvChannelName(variable, head.Components[variable.Component], k));
      head.ChannelVariable.push_back(v);
    }
  }
  return head;
}

}  // namespace telk
