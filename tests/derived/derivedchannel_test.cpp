/*
 * Checks expression channels: TDerivedChannel::Parse reads an expression against a list of column
 * names, and Evaluate computes it at given times from columns fetched by index. The time functions
 * that take a derivative, a moving average and a running integral are checked on their own,
 * restarts included. Parse errors are expected as TExpressionError with a 1-based position.
 * WithDerivedColumn appends such a channel, named by ParseNamedExpression, to a TDataTable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "derived/derivedchannel.h"
#include "derived/tablechannel.h"
#include "derived/timefunctions.h"
#include "shell/error.h"

namespace telk {
namespace {

// Names hold spaces, so "mflowj 100*" picks the first two mflowj columns by prefix, and "mflowj
// *0000" picks all three by suffix.
const std::vector<std::string> kNames = {"tempf 1",          "sattemp 1",        "mflowj 100010000",
                                         "mflowj 100020000", "mflowj 200010000", "dT"};
// Column k belongs to kNames[k], with one value at each of kTimes.
const std::vector<std::vector<double>> kColumns = {{500, 510, 520, 530}, {600, 610, 620, 630},
                                                   {1, 2, 3, 4},         {10, 20, 30, 40},
                                                   {100, 50, 0, -50},    {7, 7, 7, 7}};
const std::vector<double> kTimes = {0, 1, 2, 3};

std::vector<double> Evaluate(const std::string& text, const std::vector<double>& times = kTimes,
                             const std::vector<std::vector<double>>& columns = kColumns) {
  const TDerivedChannel channel = TDerivedChannel::Parse(text, kNames);
  // Columns are fetched by index, and at() throws for an index outside kColumns.
  return channel.Evaluate(times, [&](size_t k) { return columns.at(k); });
}

TEST(DerivedChannel, ExpressionsWorkedOutByHand) {
  struct Case {
    const char* text;
    std::vector<double> expected;
  };
  // Traced by hand: the avg at 0 s is (1 + 10 + 100) / 3 = 37; the integral is a sum of
  // trapezoids, 0, 1.5, 1.5 + 2.5 = 4, then 7.5; its derivative is central inside and one-sided at
  // the ends, (4 - 0) / 2 = 2 at 1 s; the window of 3 is centred, giving (500 + 510) / 2 = 505 at
  // the start; the window of 2 takes a record and the next, leaving 530 alone at the end.
  const Case cases[] = {
      {"tempf 1 - sattemp 1", {-100, -100, -100, -100}},
      {"TEMPF 1 + 0.5e1", {505, 515, 525, 535}},
      {"2*time + 1", {1, 3, 5, 7}},
      {"sqrt(abs(tempf 1 - sattemp 1))", {10, 10, 10, 10}},
      {"sum(mflowj 100*)", {11, 22, 33, 44}},
      {"max(mflowj *)", {100, 50, 30, 40}},
      {"min( mflowj 1000* )", {1, 2, 3, 4}},
      {"avg(mflowj *0000)", {37, 24, 11, -2}},
      {"sum(tempf 1, 1, 2)", {503, 513, 523, 533}},  // the library's own sum of a list
      {"ddt(tempf 1)", {10, 10, 10, 10}},
      {"integral(mflowj 100010000)", {0, 1.5, 4, 7.5}},
      {"ddt(integral(mflowj 100010000))", {1.5, 2, 3, 3.5}},
      {"smooth(tempf 1, 3)", {505, 510, 520, 525}},  // fewer records at both ends
      {"smooth(tempf 1, 2)", {505, 515, 525, 530}},
      {"smooth(ddt(mflowj 200010000 * time), 1)", {50, 0, -100, -150}},
      {"tempf 1*2", {1000, 1020, 1040, 1060}},
      {"dT * 2", {14, 14, 14, 14}},
      {"tempf 1 > 515 ? 1 : 0", {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<double> values = Evaluate(c.text);
    ASSERT_EQ(values.size(), c.expected.size());
    for (size_t k = 0; k < values.size(); ++k) EXPECT_NEAR(values[k], c.expected[k], 1e-12) << k;
  }
}

// Only the referenced columns are returned, each once and in ascending order; "time" is no column,
// and the repeated sattemp 1 counts once.
TEST(DerivedChannel, ReadsOnlyTheColumnsItNames) {
  EXPECT_EQ(TDerivedChannel::Parse("sattemp 1 - tempf 1 + sattemp 1", kNames).Columns(),
            (std::vector<size_t>{0, 1}));
  EXPECT_EQ(TDerivedChannel::Parse("ddt(sum(mflowj 100*)) + time", kNames).Columns(),
            (std::vector<size_t>{2, 3}));
}

// At a restart time steps back: the derivative, the smoothing and the integral do not
// reach across it, and a stretch of one record has no derivative.
TEST(TimeFunctions, RestartsEqualTimesAndEnds) {
  // Time steps back from 2 to 1.5, and 2.5 repeats, so the stretches are [0, 1, 2], [1.5, 2.5] and
  // [2.5].
  const std::vector<double> times = {0, 1, 2, 1.5, 2.5, 2.5};
  const std::vector<double> values = {0, 10, 40, 100, 120, 130};
  const std::vector<double> slope = TimeDerivative(times, values);
  // At the start of a stretch the slope is one-sided: (10 - 0) / 1.
  EXPECT_EQ(slope[0], 10);
  EXPECT_EQ(slope[1], 20);  // (40 - 0) / 2
  EXPECT_EQ(slope[2], 30);  // one-sided at the stretch's end, not towards 1.5 s
  EXPECT_EQ(slope[3], 20);  // a new stretch
  // At the end of a stretch it is one-sided backwards: (120 - 100) / 1.
  EXPECT_EQ(slope[4], 20);
  EXPECT_TRUE(std::isnan(slope[5]));  // the same time again: a stretch of one record

  // Windows stop at stretch ends: (0 + 10 + 40) / 3 = 50/3 at 1 s, (10 + 40) / 2 = 25 at 2 s, and
  // (100 + 120) / 2 = 110 at 1.5 s.
  EXPECT_EQ(MovingAverage(times, values, 3), (std::vector<double>{5, 50.0 / 3, 25, 110, 110, 130}));
  // Trapezoids: (0 + 10) / 2 = 5, then 5 + 25 = 30; the step back adds nothing, 1.5 to 2.5 adds
  // 110 to reach 140, and the equal time adds 0.
  EXPECT_EQ(RunningIntegral(times, values), (std::vector<double>{0, 5, 30, 30, 140, 140}));
  // Empty input gives empty output, and a window wider than the data just averages what is there.
  EXPECT_EQ(TimeDerivative({}, {}), std::vector<double>{});
  EXPECT_EQ(MovingAverage({5}, {1}, 10), std::vector<double>{1});
}

TEST(DerivedChannel, AWrongExpressionNamesThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Positions count characters from 1: "tempf 1 + " is 10 characters, so the unknown name begins
  // at 11.
  const Case cases[] = {
      {"tempf 1 + nosuch 5", "позиция 11: неизвестная переменная «nosuch 5»"},
      {"tempf 1 + tempf 2", "позиция 11: неизвестная переменная «tempf 2»"},
      {"tempf 1 + foo", "позиция 11: неизвестная переменная «foo»"},
      {"tempf 1 +", "позиция 10: выражение оборвано"},
      {"(tempf 1", "позиция 2: не хватает закрывающей скобки"},
      {"tempf 1)", "позиция 8: лишняя скобка"},
      {"tempf 1 # 2", "позиция 9: непонятный знак «#»"},
      {"", "позиция 1: пустое выражение"},
      {"   ", "позиция 1: пустое выражение"},
      {"ddt()", "позиция 5: ddt: нет аргумента"},
      {"ddt(tempf 1", "позиция 4: не закрыта скобка"},
      {"smooth(tempf 1)", "позиция 15: smooth: нужно число записей - smooth(x, N)"},
      {"smooth(tempf 1, 0)", "позиция 17: smooth: число записей - целое от 1 до 1000000"},
      {"smooth(tempf 1, 2.5)", "позиция 17: smooth: число записей - целое от 1 до 1000000"},
      {"sum(nosuch 1*)", "позиция 5: нет столбцов по образцу «nosuch 1*»"},
      {"1, 2", "позиция 2: выражение даёт несколько значений через запятую"},
      {"ddt(tempf 1 + bad)", "позиция 15: неизвестная переменная «bad»"},
      {"sin(1, 2)", "позиция 9: у функции «sin» слишком много аргументов"},
  };
  // Anything other than TExpressionError escapes the catch and fails the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      TDerivedChannel::Parse(c.text, kNames);
      ADD_FAILURE() << "no error";
    } catch (const TExpressionError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// A channel added to a data table: worked out over its columns, an edited cell read as its
// number (or NaN), the edits kept, a later channel using an earlier one by its name.
TEST(TableChannel, AColumnOfItsOwnAtTheTablesEnd) {
  // Two header rows, names and numbers, with '.' as the decimal sign, then data rows at 0, 1 and 2
  // s; the two header rows combine into names "p 1" and "t 2".
  TDataTable table = TDataTable::FromTexts(
      {{"time", "p", "t"}, {"0", "1", "2"}, {"0", "1", "2"}, {"1", "3", "4"}, {"2", "5", "6"}}, 2,
      '.');
  // SetCell counts the two header rows, so row 3 is the data row at 1 s, while Number and
  // EditedText count data rows from 0.
  table.SetCell(2, 3, "abc");  // t at 1 s
  table.SetCell(1, 4, "7");    // p at 2 s
  EXPECT_EQ(DataTableColumnNames(table), (std::vector<std::string>{"p 1", "t 2"}));

  // s is 1 + 2 = 3 at 0 s, NaN at 1 s where t reads "abc", and 7 + 6 = 13 at 2 s.
  const TDataTable once = WithDerivedColumn(table, ParseNamedExpression(" s = p 1 + t 2"));
  ASSERT_EQ(once.ColumnCount(), 4u);
  EXPECT_EQ(once.Header()[0][3], "s");
  EXPECT_EQ(once.Header()[1][3], "");
  EXPECT_EQ(once.Number(3, 0), 3.0);
  EXPECT_FALSE(once.Number(3, 1));  // a NaN is no number
  EXPECT_EQ(once.Number(3, 2), 13.0);
  ASSERT_NE(once.EditedText(2, 1), nullptr);
  EXPECT_EQ(*once.EditedText(2, 1), "abc");
  EXPECT_EQ(once.Number(1, 2), 7.0);

  const TDataTable twice = WithDerivedColumn(once, ParseNamedExpression("d=ddt(s)"));
  EXPECT_EQ(DataTableColumnNames(twice), (std::vector<std::string>{"p 1", "t 2", "s", "d"}));
  // The derivative at 0 s uses the NaN at 1 s, so it has no number.
  EXPECT_EQ(twice.Number(4, 0), std::nullopt);  // next to a NaN
  // A name already in the table is refused with Error, an unknown column in the expression with
  // TExpressionError; a text without "=" and a name in Cyrillic letters are refused by
  // ParseNamedExpression.
  EXPECT_THROW(WithDerivedColumn(once, ParseNamedExpression("s = p 1")), Error);
  EXPECT_THROW(WithDerivedColumn(once, ParseNamedExpression("x = p 9")), TExpressionError);
  EXPECT_THROW(ParseNamedExpression("p 1 + 2"), Error);
  EXPECT_THROW(ParseNamedExpression("два = p 1"), Error);
}

}  // namespace
}  // namespace telk
