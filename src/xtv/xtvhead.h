#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reading/plant.h"

namespace telk {

// A variable of a component: its short name, what it is, its unit, and how many values of
// it every edit holds (or the static data holds, for a variable that does not change).
struct TXtvVariable {
  std::string Name;
  std::string Label;
  std::string UnitType;  // the code's units type ("lupressa")
  std::string Unit;      // as the file labels it ("pa")
  std::string Position;  // "0D", "1dCc", "1dFa", "2dCc"...
  bool Dynamic = true;
  int32_t Length = 0;
  size_t Component = 0;  // index into the head's components
};

// What an XTV file holds before its edits.
struct TXtvHead {
  int32_t Major = 0, Minor = 0, Revision = 0;
  int32_t RealSize = 4;  // of the edits' values: 4 or 8
  int32_t DynamicChannels = 0;
  int64_t DataStart = 0;
  int64_t DataLength = 0;  // of one edit
  int32_t Points = 0;      // edits written, as the head says
  int64_t PointsOffset = 0;
  std::string Units;  // "SI" or "ENG"
  std::string Title;
  std::vector<TPlantComponent> Components;
  std::vector<TXtvVariable> Variables;
  // One name per value of an edit, the time first ("time", "pn-10A01"...), and the
  // variable each comes from (none for the time).
  std::vector<std::string> Channels;
  std::vector<size_t> ChannelVariable;
};
inline constexpr size_t kNoVariable = static_cast<size_t>(-1);

// Whether the bytes start as an XTV file does: the identification string "XTV...".
bool LooksLikeXtv(std::span<const unsigned char> head);

// The start block of an XTV file, from its first bytes: everything but the blocks (its
// components and variables stay empty). Throws Error (in the program's words, naming
// `file`) when the bytes are not an XTV file of a version that reads, naming a damaged field
// by itself; `whole`: the bytes are the whole file, which then ends inside the block when
// they are too few (said so, with the offset and what was expected there).
TXtvHead ReadXtvStart(std::span<const unsigned char> head, const std::string& file,
                      bool whole = false);

// The whole head: the start block and the blocks up to the first edit (`bytes` holds at
// least DataStart bytes). Throws Error naming a damaged block by its offset and tag.
TXtvHead ReadXtvHead(std::span<const unsigned char> bytes, const std::string& file);

// The name a value of an edit is known by: the variable's short name, then its component's
// number, then "A" and the value's place from 01 where the variable has several values
// ("pn-10A01"); variables of the calculation as a whole (component 0) by their name alone.
std::string XtvChannelName(const TXtvVariable& variable, const TPlantComponent& component,
                           int32_t index);

}  // namespace telk
