#include "table/datatable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace telk {
namespace {

TEST(DataTable, ShowsEveryTextAsItWasGiven) {
  // Texts that are the number text of a value are kept as values, any other as typed.
  const TTableRows rows = {
      {"time", "p", "t"},
      {"0", "100", "200"},
      {"0,5", "0,100000001490116", "6,103515625E-5"},
      {"1", "0,1", "abc"},
      {"1,5", "", "-0"},
      {"NAN", "INF", "-2,5"},
      {"2"},  // a short row reads as empty cells
  };
  const TDataTable table = TDataTable::FromTexts(rows, 2, ',');
  TTableRows expected = rows;
  expected.back().resize(3);
  EXPECT_EQ(CellTexts(table), expected);
  EXPECT_EQ(table.HeaderRows(), 2u);
  EXPECT_EQ(table.DataRows(), 5u);
  EXPECT_EQ(table.ColumnCount(), 3u);

  struct Case {
    size_t column, row;
    std::optional<double> number;
    bool edited;
  };
  const Case cases[] = {
      {0, 0, 0.5, false},
      {1, 0, static_cast<double>(0.1f), false},  // the value itself, not its 15 digits
      {2, 0, 6.103515625e-5, false},
      {1, 1, 0.1, true},  // typed: read as typed
      {2, 1, std::nullopt, true},
      {1, 2, std::nullopt, true},
      {2, 2, -0.0, true},
      {0, 3, std::nullopt, true},  // not finite: no number, as when typed
      {2, 3, -2.5, false},
      {1, 4, std::nullopt, true},
      {0, 5, std::nullopt, false},  // below the table
      {3, 0, std::nullopt, false},  // beside it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.Number(c.column, c.row), c.number) << c.column << "," << c.row;
    EXPECT_EQ(table.EditedText(c.column, c.row) != nullptr, c.edited) << c.column << "," << c.row;
  }
}

TEST(DataTable, EditsKeepTheUsersTextAndLeaveHeadersAlone) {
  TDataTable table({{"time", "p"}, {"0", "100"}}, '.');
  const float values[] = {2.5f};
  table.AppendRow(1.0f, values);
  table.SetCell(1, 2, " 7.25 ");
  table.SetCell(1, 0, "q");  // header rows are not edited
  table.SetCell(5, 2, "x");  // nor cells outside the table
  table.SetCell(1, 3, "x");
  EXPECT_EQ(CellTexts(table), (TTableRows{{"time", "p"}, {"0", "100"}, {"1", " 7.25 "}}));
  EXPECT_EQ(table.Number(1, 0), 7.25);
  EXPECT_EQ(table.Values(1).size(), 1u);
  EXPECT_EQ(table.Values(1)[0], 2.5f);  // the value under the edit stays
}

TEST(DataTable, DataRowsOnlyShareTheValuesAndKeepTheirOwnEdits) {
  TDataTable data({{"time", "p", "t"}, {"0", "1", "2"}}, '.');
  for (int r = 0; r < 3; ++r) {
    const float values[] = {static_cast<float>(r * 10), static_cast<float>(r * 100)};
    data.AppendRow(static_cast<float>(r), values);
  }
  data.SetCell(2, 3, "edited before");
  const TDataTable rows = data.DataRowsOnly();
  EXPECT_EQ(rows.Values(1).data(), data.Values(1).data());  // not copied
  data.SetCell(1, 2, "edited after");
  const float more[] = {1, 2};
  data.AppendRow(9, more);  // a growing data table: the animation table keeps its rows
  EXPECT_EQ(CellTexts(rows),
            (TTableRows{{"0", "0", "0"}, {"1", "10", "edited before"}, {"2", "20", "200"}}));
  TDataTable following = rows;
  EXPECT_TRUE(following.TakeNewRows(data));  // until it takes the new ones
  EXPECT_EQ(following.Cell(0, 3), "9");
  EXPECT_FALSE(following.TakeNewRows(data));
  EXPECT_FALSE(following.TakeNewRows(TDataTable::FromTexts({{"1"}, {"2"}}, 0, '.')));

  // At least one row and one column, as the animation table always has.
  const TDataTable headerOnly({{"time", "p"}, {"0", "1"}}, '.');
  EXPECT_EQ(CellTexts(headerOnly.DataRowsOnly()), (TTableRows{{"", ""}}));
  EXPECT_EQ(CellTexts(TDataTable().DataRowsOnly()), (TTableRows{{""}}));
}

TEST(DataTable, ValuesChangedInPlaceAreTheTablesOwnNotThoseOfATableSharingThem) {
  TDataTable data({{"time", "p"}}, '.');
  for (int r = 0; r < 3; ++r) {
    const float value = static_cast<float>(r * 10);
    data.AppendRow(static_cast<float>(r), {&value, 1});
  }
  const float* before = data.Values(1).data();
  std::span<float> own = data.MutableValues(1);
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own.data(), before);  // nobody shares them: changed where they lie
  own[1] = 7;
  const TDataTable animation = data.DataRowsOnly();
  data.MutableValues(1)[2] = 8;
  EXPECT_EQ(CellTexts(animation), (TTableRows{{"0", "0"}, {"1", "7"}, {"2", "20"}}));
  EXPECT_EQ(data.Values(1)[2], 8.0f);
  EXPECT_TRUE(data.MutableValues(5).empty());  // no such column
}

// After a transfer the data table and the animation table share their values; whatever the
// data table does next, the animation table keeps its own rows, and takes the new ones
// while the two still share (a refresh of a followed file, however large).
TEST(DataTable, SharingAfterATransfer) {
  struct TCase {
    const char* name;
    std::function<void(TDataTable&)> change;
    bool follows;  // the animation table then takes the data table's new rows
  };
  const auto append = [](TDataTable& data, int rows) {
    std::vector<float> block;
    for (int r = 0; r < rows; ++r) {
      block.insert(block.end(), {static_cast<float>(100 + r), 1.0f * r, 2.0f * r});
    }
    data.AppendRows(block);
  };
  const TCase cases[] = {
      {"nothing", [](TDataTable&) {}, false},
      {"a row appended",
       [](TDataTable& d) {
         d.AppendRow(9, std::vector<float>{1, 2});
       },
       true},
      {"rows appended past the room", [&](TDataTable& d) { append(d, 5000); }, true},
      {"room reserved, then rows",
       [&](TDataTable& d) {
         d.Reserve(100000);
         append(d, 10);
       },
       true},
      {"a cell edited, then rows",
       [&](TDataTable& d) {
         d.SetCell(1, 2, "mine");
         append(d, 3);
       },
       true},
      {"refilled",
       [](TDataTable& d) {
         d = TDataTable::FromTexts({{"5", "6", "7"}}, 0, '.');
       },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDataTable data({{"time", "p", "t"}, {"0", "1", "2"}}, '.');
    for (int r = 0; r < 3; ++r) data.AppendRow(r, std::vector<float>{r * 10.0f, r * 100.0f});
    TDataTable animation = data.DataRowsOnly();
    const TTableRows before = CellTexts(animation);
    c.change(data);
    EXPECT_EQ(CellTexts(animation), before);  // its own rows, unchanged
    EXPECT_EQ(animation.TakeNewRows(data), c.follows);
    if (c.follows) {
      EXPECT_EQ(animation.DataRows(), data.DataRows());
      EXPECT_EQ(animation.Values(1).data(), data.Values(1).data());  // still one copy
      EXPECT_EQ(animation.Cell(1, animation.DataRows() - 1),
                data.Cell(1, data.HeaderRows() + data.DataRows() - 1));
      EXPECT_EQ(animation.Cell(1, 1), "10");  // the data table's edit is its own
    }
  }
}

// A large block of values grows where it lies: within its mapping's room, then past it.
TEST(ValueColumns, ALargeBlockGrowsWithItsValues) {
  const size_t columns = 1000;
  TValueColumns values(columns, 0);
  values.Reserve(9000);  // 36 MB
  const auto append = [&](size_t rows) {
    std::vector<float> block;
    for (size_t r = values.Rows(); r < values.Rows() + rows; ++r) {
      for (size_t c = 0; c < columns; ++c) block.push_back(static_cast<float>(c * 100000 + r));
    }
    values.AppendRows(block);
  };
  append(9000);
  append(2000);           // by a quarter, in the room
  values.Reserve(40000);  // past the room
  append(100);
  ASSERT_EQ(values.Rows(), 11100u);
  for (size_t c = 0; c < columns; c += 37) {
    const std::span<const float> column = values.Column(c);
    for (size_t r = 0; r < column.size(); r += 101) {
      ASSERT_EQ(column[r], static_cast<float>(c * 100000 + r)) << c << ' ' << r;
    }
    ASSERT_EQ(column.back(), static_cast<float>(c * 100000 + 11099));
  }
}

}  // namespace
}  // namespace telk
