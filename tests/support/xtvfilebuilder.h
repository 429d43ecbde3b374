#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace telk::test {

// XTV files of the tests' own, written as the code writes them (version 5, XDR): a pipe,
// component 10, of `cells` cells rising 0.1 m each (faces 0, 0.1, ...; gravity cosine 1)
// with its pressure at the cells ("pn-10A01"...), its liquid velocity at the faces
// ("vln-10A01"...), a static cell volume, and one junction; then the calculation's time
// step "delt". Values of the edits are 4- or 8-byte reals.
class TXtvFileBuilder {
 public:
  TXtvFileBuilder(int32_t realSize, int32_t cells);
  // The unit system the head names: "SI" unless set ("ENG").
  void SetUnitSystem(std::string units) { units_ = std::move(units); }
  // Two more components after the pipe, each with a pressure "pn" as well: a pipe 20 of two
  // cells ("pn-20A01", "pn-20A02") and a two-dimensional vessel 30 of 2 x 3 cells, whose six
  // pressures are named by their place in the variable's values ("pn-30A01" ... "pn-30A06").
  void AddOtherComponents() { others_ = true; }

  // Channels of an edit, the time first.
  int32_t Channels() const { return 1 + 2 * cells_ + 1 + 1 + (others_ ? 2 + 6 : 0); }
  std::vector<std::string> ChannelNames() const;
  // The head, saying `points` edits are written.
  std::string Head(int32_t points) const;
  // One edit: the time, then one value per channel after it.
  std::string Edit(double time, const std::vector<double>& values) const;
  // The end block the code writes after the last edit.
  static std::string End();
  // Where the head's count of edits stands, and the edits start.
  int64_t PointsOffset() const;
  int64_t DataStart() const { return static_cast<int64_t>(Head(0).size()); }
  int64_t DataLength() const { return 20 + int64_t{Channels()} * realSize_; }

  // Head, edits (value k of edit e: e * 1000 + k) and the end block.
  std::string File(int32_t edits) const;
  static double ValueAt(int32_t edit, int32_t channel) { return edit * 1000.0 + channel + 0.25; }

 private:
  int32_t realSize_;
  int32_t cells_;
  std::string units_ = "SI";
  bool others_ = false;
};

}  // namespace telk::test
