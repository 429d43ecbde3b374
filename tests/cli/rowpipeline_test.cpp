/*
 * Checks that TRowPipeline turns rows of a time and its values into text through a caller-given
 * Formatter and passes that text, in row order, to a writer callback, which here writes it through
 * TOutput to a file. Through adds the rows and finishes the pipeline before the output, so the
 * file is finished only after every handoff. The second test makes the writer throw on its third
 * handoff and expects three things: Add returns false, the same Error reaches the caller, and the
 * directory ends empty.
 */
#include "cli/rowpipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "shell/error.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

// Time and values are cut to int and joined by spaces with a closing newline, so time 3 with
// values {6, 9} gives "3 6 9\n", matching what the expected text is built from.
std::string RowText(float time, const float* values, size_t count) {
  std::string out = std::to_string(static_cast<int>(time));
  for (size_t k = 0; k < count; ++k) out += ' ' + std::to_string(static_cast<int>(values[k]));
  return out + '\n';
}

// The first function gives the room a row of count values may take, 12 bytes per number (the time
// included) plus one for the newline, so 37 for two values; the second writes the row into out and
// returns the end of what it wrote.
const TRowPipeline::Formatter Format = {
    [](size_t count) { return (count + 1) * 12 + 1; },
    [](char* out, float time, const float* values, size_t count) {
      const std::string text = RowText(time, values, count);
      return std::copy(text.begin(), text.end(), out);
    }};

// The rows 0 .. n-1 with two values each, through the pipeline into a file.
std::string Through(size_t rows, const std::filesystem::path& path) {
  TOutput output(path.string());
  TRowPipeline pipeline(Format, [&](std::string_view text) { output.Write(text); });
  for (size_t r = 0; r < rows; ++r) {
    const float v = static_cast<float>(r);
    EXPECT_TRUE(pipeline.Add(v, {v * 2, v * 3}));
  }
  pipeline.Finish();
  output.Finish();
  return test::ReadBytes(path);
}

TEST(RowPipeline, SmallAndLargeBatchesComeOutInOrder) {
  test::TempDir dir;
  // The sizes run from an empty file through one and 63 rows up to 100000 rows, so one short
  // handoff and many handoffs are both compared with the same expected text.
  for (const size_t rows : {size_t(0), size_t(1), size_t(63), size_t(100000)}) {
    std::string expected;
    for (size_t r = 0; r < rows; ++r) {
      const float v = static_cast<float>(r);
      expected += RowText(v, std::vector<float>{v * 2, v * 3}.data(), 2);
    }
    EXPECT_EQ(Through(rows, dir / "rows.txt"), expected) << rows;
  }
}

TEST(RowPipeline, AWriterThatFailsMidwayLeavesNoOutputFile) {
  test::TempDir dir;
  const auto path = dir / "out.txt";
  bool stoppedEarly = false;
  try {
    TOutput output(path.string());
    size_t batches = 0;
    TRowPipeline pipeline(Format, [&](std::string_view text) {
      // The third handoff throws before writing, so two batches have reached the output when the
      // failure comes.
      if (++batches == 3) throw Error("диск переполнен");
      output.Write(text);
    });
    for (size_t r = 0; r < 1000000; ++r) {
      // Add returning false is how the loop learns the writer failed, long before a million rows.
      if (!pipeline.Add(static_cast<float>(r), {1, 2})) {
        stoppedEarly = true;
        break;
      }
    }
    pipeline.Finish();
    output.Finish();
    // Reached only if neither Add nor the two Finish calls let the writer's Error through.
    ADD_FAILURE() << "the failure was not reported";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "диск переполнен");
  }
  EXPECT_TRUE(stoppedEarly);  // the reading stopped, it did not go on to the end
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no temporary file left either
}

}  // namespace
}  // namespace telk::cli
