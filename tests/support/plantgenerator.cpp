#include "plantgenerator.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace telk::test {
namespace {

std::string Number(int c) { return std::to_string(c + 1); }
std::string Card(int c, const std::string& rest) {
  std::string n = Number(c);
  while (n.size() < 3) n = "0" + n;
  return n + rest;
}

}  // namespace

TextLines SyntheticPlant(const std::string& shape, int components) {
  if (components < 2 || components > 999) throw std::invalid_argument("2 to 999 components");
  std::vector<std::string> rises;          // each component's rise per volume
  std::vector<std::pair<int, int>> joins;  // outlet of the first to the inlet of the second
  if (shape == "line") {
    const char* pattern[] = {"0.0", "1.0", "-1.0", "0.5", "1.0", "-1.0"};
    for (int c = 0; c < components; ++c) {
      rises.push_back(pattern[c % 6]);
      if (c > 0) joins.emplace_back(c - 1, c);
    }
  } else if (shape == "loops") {
    // Up three, across three, down three, back three: the loop closes in height.
    const char* pattern[] = {"1.0",  "1.0",  "1.0",  "0.0", "0.0", "0.0",
                             "-1.0", "-1.0", "-1.0", "0.0", "0.0", "0.0"};
    for (int c = 0; c < components; ++c) {
      rises.push_back(pattern[c % 12]);
      const int first = c - c % 12;
      if (c % 12 != 0) joins.emplace_back(c - 1, c);
      if (c % 12 == 11) joins.emplace_back(c, first);  // the loop closed
      if (c % 12 == 5 && first + 12 < components) joins.emplace_back(c, first + 12);
    }
  } else if (shape == "branches") {
    const char* pattern[] = {"1.0", "0.0", "-1.0", "0.0", "0.5"};
    for (int c = 0; c < components; ++c) {
      rises.push_back(pattern[c % 5]);
      if (c == 0) continue;
      const int parent = c % 2 == 1 && c % 3 == 0 ? (c - 1) / 2 : c - 1;
      joins.emplace_back(parent, c);
    }
  } else {
    throw std::invalid_argument("no such shape: " + shape);
  }

  // Every join is carried by the branch at one of its ends (odd components are branches).
  std::map<int, std::vector<std::pair<int, int>>> carried;
  for (const auto& [from, to] : joins) carried[to % 2 == 1 ? to : from].emplace_back(from, to);
  TextLines lines = {"= a made-up plant: " + shape + " of " + std::to_string(components)};
  for (int c = 0; c < components; ++c) {
    if (c % 2 == 0) {
      lines.push_back(Card(c, "0000 pipe" + Number(c) + " pipe"));
      lines.push_back(Card(c, "0001 3"));
      lines.push_back(Card(c, "0301 1.0 3"));
      lines.push_back(Card(c, "0701 " + rises[c] + " 3"));
      continue;
    }
    const auto& own = carried[c];
    lines.push_back(Card(c, "0000 branch" + Number(c) + " branch"));
    lines.push_back(Card(c, "0001 " + std::to_string(own.size()) + " 0"));
    lines.push_back(Card(c, "0101 0.1 1.0 0.0 0.0 0.0 " + rises[c]));
    for (size_t j = 0; j < own.size(); ++j) {
      lines.push_back(Card(c, std::to_string(j + 1) + "101 " + Card(own[j].first, "010000 ") +
                                  Card(own[j].second, "000000 0.01")));
    }
  }
  return lines;
}

namespace {

// A deck written component by component: numbers CCC, volumes by their true length and rise.
class TDeckWriter {
 public:
  explicit TDeckWriter(std::string title) : lines_{"= " + std::move(title)} {}

  // A pipe of volumes {length, rise}: a level volume has rise 0, a vertical one its length.
  void Pipe(int c, const std::string& name, const std::vector<std::pair<double, double>>& volumes) {
    Card(c, "0000", name + " pipe");
    Card(c, "0001", std::to_string(volumes.size()));
    for (size_t v = 0; v < volumes.size(); ++v) {
      Card(c, "0301", Real(volumes[v].first) + " " + std::to_string(v + 1));
      Card(c, "0701", Real(volumes[v].second) + " " + std::to_string(v + 1));
    }
  }
  // A volume of one cell ("snglvol", "tmdpvol"), or a branch carrying the junctions given as
  // {from, to} ends: CCC010000 is a component's outlet, CCC000000 its inlet.
  void Volume(int c, const std::string& name, const std::string& type, double length, double rise,
              const std::vector<std::pair<std::string, std::string>>& joins = {}) {
    Card(c, "0000", name + " " + type);
    if (type == "branch") Card(c, "0001", std::to_string(joins.size()) + " 0");
    Card(c, "0101", "0.1 " + Real(length) + " 0.0 0.0 0.0 " + Real(rise));
    for (size_t j = 0; j < joins.size(); ++j) {
      Card(c, std::to_string(j + 1) + "101", joins[j].first + " " + joins[j].second + " 0.01");
    }
  }
  void Junction(int c, const std::string& from, const std::string& to) {
    Card(c, "0000", "j" + std::to_string(c) + " sngljun");
    Card(c, "0101", from + " " + to + " 0.01");
  }
  // Heat structure CCCG: `count` structures facing volumes 1, 2, ... of a component on each
  // side ({component, first volume}; component 0: nothing on that side).
  void HeatStructure(int number, int count, std::pair<int, int> left, std::pair<int, int> right) {
    const std::string n = "1" + std::to_string(number);  // 1CCCG: component and geometry
    lines_.push_back(n + "000 " + std::to_string(count) + " 4 2 0 0.005");
    const auto side = [&](const char* card, std::pair<int, int> facing) {
      const std::string volume =
          facing.first == 0 ? "0" : std::to_string(facing.first * 1000000 + facing.second * 10000);
      const std::string increment = facing.first == 0 ? "0" : "10000";
      lines_.push_back(n + card + " " + volume + " " + increment + " 1 0 1.0 " +
                       std::to_string(count));
    };
    side("501", left);
    side("601", right);
  }
  TextLines Lines() const { return lines_; }

 private:
  void Card(int c, const std::string& card, const std::string& rest) {
    lines_.push_back(std::to_string(c) + card + " " + rest);
  }
  static std::string Real(double value) {
    std::string text = std::to_string(value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.push_back('0');
    return text;
  }
  TextLines lines_;
};

std::string Out(int c) { return std::to_string(c) + "010000"; }
std::string In(int c) { return std::to_string(c) + "000000"; }

}  // namespace

TextLines WideFacility() {
  TDeckWriter deck("a made-up wide facility");
  using V = std::vector<std::pair<double, double>>;
  // The primary loop (16 components), 9.5 m tall: lower plenum, core, upper plenum, hot leg,
  // steam generator tubes up and down, cold leg and pump, downcomer back to the plenum; a
  // pressurizer hangs on the hot leg.
  deck.Volume(100, "lowplen", "snglvol", 0.03, 0.03);
  deck.Pipe(110, "core", V(4, {1.5, 1.5}));
  deck.Volume(120, "upplen", "branch", 0.5, 0.5, {{Out(110), In(120)}});
  deck.Pipe(130, "hotleg", V(4, {1.5, 0.0}));
  deck.Volume(140, "sginlet", "branch", 0.3, 0.0, {{Out(120), In(130)}, {Out(130), In(140)}});
  deck.Pipe(150, "sgup", V(3, {1.0, 1.0}));
  deck.Pipe(160, "sgdown", V(3, {1.0, -1.0}));
  deck.Volume(170, "sgoutlet", "branch", 0.3, 0.0,
              {{Out(140), In(150)}, {Out(150), In(160)}, {Out(160), In(170)}});
  deck.Pipe(180, "coldleg", V(5, {1.2, 0.0}));
  deck.Volume(190, "pump", "branch", 0.4, 0.0, {{Out(170), In(180)}, {Out(180), In(190)}});
  deck.Pipe(200, "downcomer", V(5, {1.306, -1.306}));
  deck.Volume(210, "dcinlet", "branch", 0.2, 0.0,
              {{Out(190), In(210)}, {Out(210), In(200)}, {Out(200), In(100)}});
  deck.Junction(215, Out(100), In(110));
  deck.Pipe(220, "surge", V{{0.8, 0.0}, {0.8, 0.4}, {0.8, 0.4}});
  deck.Pipe(230, "prz", V(4, {0.6, 0.6}));
  deck.Volume(240, "przvalve", "branch", 0.1, 0.0,
              {{Out(130), In(220)}, {Out(220), In(230)}, {Out(230), In(240)}});
  deck.Volume(250, "relief", "tmdpvol", 10.0, 0.0, {});
  deck.Junction(255, Out(240), In(250));

  // The secondary side (8 components): feedwater, the boiler, a separator, a 12 m steam line.
  deck.Volume(300, "feed", "tmdpvol", 50.0, 0.0);
  deck.Pipe(310, "feedline", V(4, {1.0, 0.0}));
  deck.Pipe(320, "boiler", V(4, {0.75, 0.75}));
  deck.Volume(330, "separ", "branch", 0.4, 0.4,
              {{Out(300), In(310)}, {Out(310), In(320)}, {Out(320), In(330)}});
  deck.Pipe(340, "steamline", V(8, {1.5, 0.0}));
  deck.Junction(345, Out(330), In(340));
  deck.Volume(350, "turbine", "tmdpvol", 100.0, 0.0);
  deck.Junction(355, Out(340), In(350));

  // The test section (36 components): an inlet line, a lower header of eight 5 cm level
  // volumes, eight 2 m risers, an upper header of eight, an outlet line.
  deck.Volume(400, "tsfeed", "tmdpvol", 5.0, 0.0);
  deck.Pipe(410, "tsinlet", V(3, {0.5, 0.0}));
  deck.Junction(415, Out(400), In(410));
  for (int k = 0; k < 8; ++k) {
    const int lower = 420 + k, riser = 430 + k, upper = 440 + k;
    std::vector<std::pair<std::string, std::string>> lowerJoins = {
        {Out(k == 0 ? 410 : lower - 1), In(lower)}};
    deck.Volume(lower, "lhead" + std::to_string(k + 1), "branch", 0.05, 0.0, lowerJoins);
    deck.Pipe(riser, "riser" + std::to_string(k + 1), V(2, {1.0, 1.0}));
    std::vector<std::pair<std::string, std::string>> upperJoins = {{Out(lower), In(riser)},
                                                                   {Out(riser), In(upper)}};
    if (k > 0) upperJoins.push_back({Out(upper - 1), In(upper)});
    deck.Volume(upper, "uhead" + std::to_string(k + 1), "branch", 0.05, 0.0, upperJoins);
  }
  deck.Pipe(450, "tsoutlet", V{{0.5, 0.0}, {0.5, 0.0}, {0.5, -0.5}, {0.5, -0.5}});
  deck.Junction(455, Out(447), In(450));
  deck.Volume(460, "tssink", "tmdpvol", 5.0, 0.0);
  deck.Junction(465, Out(450), In(460));

  // The injection line (6 components): a tank 3 m tall, a line of 10 cm level volumes, a
  // check valve of 4 cm, the sump.
  deck.Pipe(500, "tank", V(3, {1.0, -1.0}));
  deck.Pipe(510, "injline", V(6, {0.1, 0.0}));
  deck.Junction(505, Out(500), In(510));
  deck.Volume(520, "check", "snglvol", 0.04, 0.0);
  deck.Junction(515, Out(510), In(520));
  deck.Volume(530, "sump", "tmdpvol", 20.0, 0.0);
  deck.Junction(525, Out(520), In(530));

  // Heat structures: the fuel beside the core, the tubes between the steam generator's
  // upward tubes and the boiler.
  deck.HeatStructure(1101, 4, {110, 1}, {0, 0});
  deck.HeatStructure(1501, 3, {150, 1}, {320, 1});
  return deck.Lines();
}

}  // namespace telk::test
