/*
 * Writes XTV files in XDR form. Int writes each integer big-endian, Real writes a double as two
 * such words, and String writes a length word, the text and NUL bytes up to a multiple of four.
 * Head builds the component blocks first, then the fixed start, and patches the start's
 * edits-start word once the whole head's size is known. Edit writes one DATA block per time, and
 * File joins Head, the edits and End.
 */
#include "xtvfilebuilder.h"

#include <bit>
#include <cstring>

namespace telk::test {
namespace {

void Int(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((u >> shift) & 255));
}
void Real(std::string& out, double v) {
  const auto u = std::bit_cast<uint64_t>(v);
  // The high word goes first, so the 8 bytes are the double in big-endian order.
  Int(out, static_cast<int32_t>(u >> 32));
  Int(out, static_cast<int32_t>(u & 0xFFFFFFFFu));
}
void Real32(std::string& out, float v) { Int(out, std::bit_cast<int32_t>(v)); }
void String(std::string& out, const std::string& text) {
  Int(out, static_cast<int32_t>(text.size()));
  out += text;
  // "MUX" takes one NUL and "EODS" none, since (4 - 4 % 4) % 4 is 0.
  out.append((4 - text.size() % 4) % 4, '\0');
}
void Reals(std::string& out, const std::vector<double>& values) {
  Int(out, static_cast<int32_t>(values.size()));
  for (double v : values) Real(out, v);
}
// A block: its tag, revision 0, its whole length, its content.
void Block(std::string& out, const char* tag, const std::string& content) {
  String(out, tag);
  Int(out, 0);
  // The length counts the block's own 16 leading bytes: 8 for the four-character tag, 4 for the
  // revision and 4 for this word.
  Int(out, static_cast<int32_t>(16 + content.size()));
  out += content;
}
std::string Component(int32_t id, const char* type, int32_t dimension) {
  std::string c;
  Int(c, id);
  Int(c, 0);
  // The type is filled with blanks to eight characters.
  String(c, std::string(type).append(8 - std::string(type).size(), ' '));
  String(c, " unnamed");
  Int(c, dimension);
  for (int k = 0; k < 8; ++k) Int(c, 0);
  String(c, "AUX_NONE");
  return c;
}
std::string Variable(const char* name, const char* label, const char* unit, const char* position,
                     const char* frequency, int32_t length) {
  std::string v;
  String(v, name);
  String(v, label);
  String(v, "luunit  ");
  String(v, std::string(" ") + unit);
  String(v, position);
  String(v, frequency);
  for (const char* attribute : {"WC", "NA", "NA   ", "            "}) String(v, attribute);
  Int(v, 1);
  Int(v, length);
  return v;
}

}  // namespace

TXtvFileBuilder::TXtvFileBuilder(int32_t realSize, int32_t cells)
    : realSize_(realSize), cells_(cells) {}

std::vector<std::string> TXtvFileBuilder::ChannelNames() const {
  std::vector<std::string> names = {"time"};
  // Numbers below 10 get two digits ("01"); others stand as they are, so cell 100 gives three.
  const auto place = [](int32_t k) { return (k < 10 ? "0" : "") + std::to_string(k); };
  for (int32_t k = 1; k <= cells_; ++k) names.push_back("pn-10A" + place(k));
  for (int32_t k = 1; k <= cells_ + 1; ++k) names.push_back("vln-10A" + place(k));
  if (others_) {
    for (int32_t k = 1; k <= 2; ++k) names.push_back("pn-20A" + place(k));
    for (int32_t k = 1; k <= 6; ++k) names.push_back("pn-30A" + place(k));
  }
  names.push_back("delt");
  return names;
}

// The count of edits stands at byte 76. Before it come the name string (a 4-byte length plus 24
// characters) and twelve words: the ten counts, the edits' start and the data length.
int64_t TXtvFileBuilder::PointsOffset() const { return 4 + 24 + 4 * 12; }

std::string TXtvFileBuilder::Head(int32_t points) const {
  std::string blocks;
  Block(blocks, "GCHd", Component(10, "pipe", 1));
  std::string sizes;
  Int(sizes, cells_);
  Int(sizes, 0);
  Block(blocks, "GD1D", sizes);
  std::string geometry;
  std::vector<double> faces, gravity, areas;
  // Faces, gravity and areas each get cells + 1 values; for 3 cells the faces are 0, 0.1, 0.2 and
  // 0.3.
  for (int32_t k = 0; k <= cells_; ++k) {
    faces.push_back(0.1 * k);
    gravity.push_back(1.0);
    areas.push_back(0.02);
  }
  Reals(geometry, faces);
  Reals(geometry, gravity);
  Reals(geometry, areas);
  Block(blocks, "GD1A", geometry);
  std::string junction;
  for (int32_t v : {20, cells_, 0, 0}) Int(junction, v);
  String(junction, "I");
  Block(blocks, "GDJn", junction);
  Block(blocks, "VARD", Variable("vol", "cell volume", "m3", "1dCc ", "TI", cells_));
  std::string statics;
  Reals(statics, std::vector<double>(static_cast<size_t>(cells_), 0.002));
  Block(blocks, "StDA", statics);
  Block(blocks, "VARD", Variable("pn", "pressure", "pa", "1dCc ", "TD", cells_));
  Block(blocks, "VARD", Variable("vln", "liquid velocity", "m/s", "1dFa ", "TD", cells_ + 1));
  if (others_) {
    Block(blocks, "GCHd", Component(20, "pipe", 1));
    std::string pipe;
    Reals(pipe, {0.0, 0.5, 1.0});
    Reals(pipe, {0.0, 0.0, 0.0});
    Reals(pipe, {0.01, 0.01, 0.01});
    Block(blocks, "GD1A", pipe);
    Block(blocks, "VARD", Variable("pn", "pressure", "pa", "1dCc ", "TD", 2));
    Block(blocks, "GCHd", Component(30, "vessel", 2));
    Block(blocks, "VARD", Variable("pn", "pressure", "pa", "2dCc ", "TD", 6));
  }
  Block(blocks, "GCHd", Component(0, "general", 0));
  Block(blocks, "VARD", Variable("delt", "time step", "s", "0D   ", "TD", 1));

  std::string start;
  String(start, "XTV-TRAC/f90 XDR        ");
  // Components are the pipe and the general one, plus pipe 20 and vessel 30 when others are added.
  // Dynamic counts the TD variables: pn, vln and delt, plus the two other pn.
  const int32_t components = others_ ? 4 : 2, dynamic = others_ ? 5 : 3;
  for (int32_t v : {5, 0, 1, realSize_, 0, components, 1, dynamic, cells_, Channels()}) {
    Int(start, v);
  }
  const size_t dataStartAt = start.size();
  Int(start, 0);  // the edits' start, filled in below
  Int(start, static_cast<int32_t>(DataLength()));
  Int(start, points);
  for (int k = 0; k < 4; ++k) Int(start, 0);
  for (const std::string& text :
       {std::string("MUX"), units_, std::string("host"), std::string("Linux"),
        std::string("12/15/26"), std::string("120000.0"), std::string("a test")}) {
    String(start, text);
  }
  std::string head = start + blocks;
  // The head's whole size is where the first edit starts, and it does not depend on points, so
  // DataStart() equals it.
  const auto dataStart = static_cast<int32_t>(head.size());
  std::string field;
  Int(field, dataStart);
  head.replace(dataStartAt, 4, field);
  return head;
}

std::string TXtvFileBuilder::Edit(double time, const std::vector<double>& values) const {
  std::string edit;
  String(edit, "DATA");
  Int(edit, 0);
  // DataLength is the whole DATA block: 20 bytes of tag, revision, length and channel count, then
  // Channels() reals. For 3 cells of 4-byte reals that is 20 + 9 * 4 = 56.
  Int(edit, static_cast<int32_t>(DataLength()));
  Int(edit, Channels());
  const auto put = [&](double v) {
    if (realSize_ == 8) {
      Real(edit, v);
    } else {
      Real32(edit, static_cast<float>(v));
    }
  };
  put(time);
  // Values must hold Channels() - 1 entries, or the block's size differs from the DataLength it
  // states.
  for (double v : values) put(v);
  return edit;
}

std::string TXtvFileBuilder::End() {
  std::string end;
  String(end, "EODS");
  Int(end, 0);
  Int(end, -16777216);
  return end;
}

std::string TXtvFileBuilder::File(int32_t edits) const {
  std::string file = Head(edits);
  for (int32_t e = 0; e < edits; ++e) {
    std::vector<double> values;
    // Edit 2, channel 3 holds 2003.25; the edits' times are 0, 0.5, 1 and so on.
    for (int32_t k = 1; k < Channels(); ++k) values.push_back(ValueAt(e, k));
    file += Edit(0.5 * e, values);
  }
  // With no edits, the file is just the head and the end block.
  return file + End();
}

}  // namespace telk::test
