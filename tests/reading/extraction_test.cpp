/*
 * Tests extracting requested variables from plot files. Extract checks each result two ways:
 * against a reference reader, and by scanning into one reused buffer that is formatted per record.
 * The cases cover the strict time window, name and code matching, divisor and addend arithmetic,
 * values printed unchanged, repeated variables, and variable lists that change mid-file. Helpers
 * build a three-record file and requests with a chosen window and shift.
 */
#include "reading/extraction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "listof.h"
#include "plotfilebuilder.h"
#include "readrows.h"
#include "tempdir.h"

namespace telk {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows an extraction gives for the file and request. The same rows must come out when
// they are gathered into the reader's own memory, which here holds what an earlier row left
// there (a value not written would show).
Rows Extract(const std::string& bytes, const TRequest& request) {
  test::TempDir dir;
  test::WriteBytes(dir / "rstplt", bytes);
  const std::unique_ptr<TResultFile> file = OpenResultFile(dir / "rstplt");
  Rows rows;
  // test::ReadRows gives the reference rows that the scan must match.
  for (const auto& [time, values] : test::ReadRows(dir / "rstplt", request).rows) {
    rows.push_back(DataTableRow(time, values, '.'));
  }
  // The scan hands each record's time to the callback, which returns where the values go. They are
  // written only after it returns, so a row is formatted at the next call or after the scan ends.
  const std::unique_ptr<TResultReading> extraction = file->Read(request);
  // 12345 marks the buffer, and nothing clears it between records.
  std::vector<float> room(request.RequestItems.size(), 12345.0f);
  Rows intoRoom;
  float time = 0;
  const auto rowDone = [&] {
    if (!intoRoom.empty()) intoRoom.back() = DataTableRow(time, room, '.');
  };
  extraction->ScanInto([&](float t) {
    rowDone();
    time = t;
    intoRoom.emplace_back();
    return room.data();
  });
  // Formats the last record, for which no further callback comes.
  rowDone();
  EXPECT_EQ(intoRoom, rows);
  return rows;
}

TRequest RequestOf(std::vector<TQuerydata> items, float start = 0, float shift = 0,
                   float end = 99999) {
  TRequest request;
  request.RequestItems = std::move(items);
  request.StartTime = start;
  request.ShiftTime = shift;
  request.EndTime = end;
  return request;
}

std::string ThreeRecords() {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 100}, {"tempf", 100}});
  b.PlotRecord({0.0f, 10.0f, 300.0f});
  b.PlotRecord({0.5f, 11.0f, 301.0f});
  b.PlotRecord({1.0f, 12.0f, 302.0f});
  return b.Bytes();
}

TEST(Extraction, TheTimeWindowIsStrict) {
  struct Case {
    float start, shift, end;
    Rows rows;
  };
  const Case cases[] = {
      {0, 0, 99999, {{"0.5", "11"}, {"1", "12"}}},
      {0, 10, 10.5f, {{"10", "10"}}},
      {-1, 0, 0.5f, {{"0", "10"}}},
      {5, 0, 99999, {}},
  };
  for (const Case& c : cases) {
    TRequest request = RequestOf({MakeQueryItem("p", "100", 1, 0)}, c.start, c.shift, c.end);
    EXPECT_EQ(Extract(ThreeRecords(), request), c.rows)
        << c.start << " " << c.shift << " " << c.end;
  }
}

TEST(Extraction, MatchingAndCoefficients) {
  struct Case {
    const char* what;
    TQuerydata item;
    std::string value;  // in the record at time 0.5
  };
  const Case cases[] = {
      {"plain", MakeQueryItem("tempf", "100", 1, 0), "301"},
      {"name in capitals", MakeQueryItem("TEMPF", "100", 1, 0), "301"},
      {"code with a leading zero", MakeQueryItem("tempf", "0100", 1, 0), "0"},
      {"not in the file", MakeQueryItem("voidg", "100", 1, 0), "0"},
      {"divided, then shifted", MakeQueryItem("p", "100", 2, 1), "6.5"},
      {"rounded once to single precision", MakeQueryItem("tempf", "100", 0.1f, -273.15f),
       "2736.84985351563"},
      {"the time variable", MakeQueryItem("time", "0", 1, 0), "0.5"},
      {"multiplier 0", MakeQueryItem("p", "100", 0, 0), "INF"},
  };
  for (const Case& c : cases) {
    TRequest request = RequestOf({c.item});
    const Rows rows = Extract(ThreeRecords(), request);
    // Start 0 excludes time 0, leaving times 0.5 and 1, so rows[0] is the record at 0.5.
    ASSERT_EQ(rows.size(), 2u) << c.what;
    EXPECT_EQ(rows[0][1], c.value) << c.what;
  }
}

// Values taken as they are (multiplier 1, addend 0) read as the divided and shifted ones
// would: a negative zero as a positive one, not-a-number as itself.
TEST(Extraction, PlainItemsReadAsDividedOnes) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 100}, {"p", 200}, {"p", 300}});
  b.PlotRecord({0.0f, 0.0f, 0.0f, 0.0f});
  b.PlotRecord({0.5f, -0.0f, NAN, -1.5e-40f});
  // 1 + 1e-7f rounds to the float just above 1. That makes one item a true division, and the other
  // two must print the same as in the all-plain pass.
  for (const float multiplier : {1.0f, 1.0f + 1e-7f}) {
    SCOPED_TRACE(multiplier);
    TRequest request =
        RequestOf({MakeQueryItem("p", "100", 1, 0), MakeQueryItem("p", "200", multiplier, 0),
                   MakeQueryItem("p", "300", 1, 0)},
                  0.1f);
    const Rows rows = Extract(b.Bytes(), request);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "0");
    EXPECT_EQ(rows[0][2], "NAN");
    EXPECT_EQ(rows[0][3], "-1.50000592815186E-40");  // a subnormal value
  }
}

TEST(Extraction, AVariableListedTwiceHidesNoOther) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 10}, {"p", 10}, {"tempf", 20}});
  b.PlotRecord({1.0f, 5.0f, 6.0f, 300.0f});
  TRequest request = RequestOf({MakeQueryItem("p", "10", 1, 0), MakeQueryItem("tempf", "20", 1, 0),
                                MakeQueryItem("p", "10", 1, 0)});
  // The first p 10 in the list, value 5, answers both p requests. Listing it twice does not shift
  // tempf 20, which still reads 300.
  EXPECT_EQ(Extract(b.Bytes(), request), (Rows{{"1", "5", "300", "5"}}));
}

TEST(Extraction, EachBlockHoldsForTheRecordsAfterIt) {
  test::TPlotFileBuilder b;
  // The second list drops p, so the record at 2 gives p as 0 and t from its new position.
  b.VariableList({{"time", 0}, {"p", 1}, {"t", 1}});
  b.PlotRecord({1.0f, 10.0f, 20.0f});
  b.VariableList({{"time", 0}, {"t", 1}});
  b.PlotRecord({2.0f, 21.0f});
  TRequest request = RequestOf({MakeQueryItem("p", "1", 1, 0), MakeQueryItem("t", "1", 1, 0),
                                MakeQueryItem("t", "1", 1, 0)});
  EXPECT_EQ(Extract(b.Bytes(), request), (Rows{{"1", "10", "20", "20"}, {"2", "0", "21", "21"}}));
}

TEST(Extraction, ItemsInListOrderPlaceAVariableListedTwiceAtItsFirstEntry) {
  const test::TListOf list({{"time", 0}, {"p", 2}, {"tempf", 1}, {"p", 1}, {"p", 2}});
  TRequest request;
  request.RequestItems = {MakeQueryItem("p", "1", 1, 0), MakeQueryItem("voidg", "1", 1, 0),
                          MakeQueryItem("p", "2", 1, 0), MakeQueryItem("tempf", "1", 1, 0)};
  // p 2 at entry 1 (not 4), tempf 1 at 2, p 1 at 3; voidg 1 is not listed and comes last.
  EXPECT_EQ(ItemsInListOrder(list, request), (std::vector<size_t>{2, 3, 0, 1}));
}

TEST(Extraction, HeaderRows) {
  const TRequest request = RequestOf({MakeQueryItem("p", "100010000", 1, 0)});
  // The header's second row holds codes, with 0 for time.
  EXPECT_EQ(DataTableHeader(request), (TTableRows{{"time", "p"}, {"0", "100010000"}}));
}

}  // namespace
}  // namespace telk
