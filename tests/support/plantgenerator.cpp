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

}  // namespace telk::test
