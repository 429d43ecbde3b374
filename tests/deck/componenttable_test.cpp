#include "deck/componenttable.h"

#include <gtest/gtest.h>

namespace telk {
namespace {

// A table of the given number texts, each row named after its position.
TTableRows TableOf(const std::vector<std::string>& numbers) {
  TTableRows rows = {{"x", "x", "x"}};
  for (size_t i = 0; i < numbers.size(); ++i)
    rows.push_back({numbers[i], "r" + std::to_string(i), "t"});
  return rows;
}

std::vector<std::string> Order(const TTableRows& rows) {
  std::vector<std::string> order;
  for (size_t r = 1; r < rows.size(); ++r) order.push_back(rows[r][0] + "/" + rows[r][1]);
  return order;
}

TEST(SortComponentTable, OrdersByNumberAndPlacesTheRestAfter) {
  struct Case {
    std::vector<std::string> numbers;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{"200", "100", "10001"}, {"100/r1", "200/r0", "10001/r2"}},
      {{"3", "120", "10", "10101"}, {"3/r0", "10/r2", "120/r1", "10101/r3"}},
      // Heat structures from 11000 up follow in ascending order.
      {{"12001", "11001", "100", "10999"}, {"100/r2", "10999/r3", "11001/r1", "12001/r0"}},
      // A repeated number keeps its last row in place; the others follow, in table order.
      {{"100", "5", "100", "100"}, {"5/r1", "100/r3", "100/r0", "100/r2"}},
      // Unreadable numbers come last.
      {{"abc", "7", "", "12001"}, {"7/r1", "12001/r3", "abc/r0", "/r2"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    TTableRows rows = TableOf(c.numbers);
    SortComponentTable(rows);
    EXPECT_EQ(Order(rows), c.order);
    EXPECT_EQ(rows[0], ComponentTableHeader());
  }
}

TEST(ColumnWidths, SplitTheClientWidth) {
  EXPECT_EQ(ComponentTableColumnWidths(325), (std::vector<int>{60, 131, 131}));
  EXPECT_EQ(JunctionTableColumnWidths(325), (std::vector<int>{41, 70, 70, 70, 70}));
}

}  // namespace
}  // namespace telk
