#include "xtv/xtvfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "readrows.h"
#include "shell/error.h"
#include "tempdir.h"
#include "xtvfilebuilder.h"

namespace telk {
namespace {

std::filesystem::path SharedSample() {
  return std::filesystem::path(TELK_SHARED_DIR) / "xtv" / "test_input.xtv";
}

TRequest Every(const std::vector<std::string>& names) {
  TRequest request;
  request.StartTime = -INFINITY;
  request.EndTime = INFINITY;
  for (const std::string& name : names)
    request.RequestItems.push_back(MakeQueryItem(name, "0", 1, 0));
  return request;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  // Files the tests write seed the fuzzer's corpus when asked.
  if (const char* seeds = std::getenv("TELK_XTV_SEEDS")) {
    std::ofstream(std::filesystem::path(seeds) / path.filename(), std::ios::binary) << bytes;
  }
}

// Every channel of both edits of a real file equals another program's decode of it, and the
// catalogue says what each variable is as the file does.
TEST(XtvFile, TheSharedSampleAsAnotherDecodeReadsIt) {
  const auto path = SharedSample();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared XTV file " << path;
  std::ifstream csv(path.parent_path() / "test_input.csv");
  std::string line;
  std::getline(csv, line);
  std::vector<std::string> names;
  std::stringstream header(line);
  for (std::string name; std::getline(header, name, ',');) names.push_back(name);
  ASSERT_EQ(names.size(), 348u);
  std::vector<std::vector<float>> decoded;
  while (std::getline(csv, line)) {
    decoded.emplace_back();
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) decoded.back().push_back(std::stof(cell));
  }
  ASSERT_EQ(decoded.size(), 2u);

  TXtvFile file(path);
  const auto catalogue = file.Catalogue({});
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->size(), 348u);
  const std::vector<std::string> asked(names.begin() + 1, names.end());
  const test::TReadRows read = test::ReadRows(path, Every(asked));
  ASSERT_EQ(read.rows.size(), 2u);
  for (size_t r = 0; r < 2; ++r) {
    EXPECT_EQ(read.rows[r].first, decoded[r][0]);
    for (size_t c = 1; c < names.size(); ++c) {
      ASSERT_EQ(read.rows[r].second[c - 1], decoded[r][c]) << names[c] << " edit " << r;
    }
  }
  EXPECT_TRUE(file.Problems().empty());

  const auto pressure = file.Describe("pn-10A01");
  ASSERT_TRUE(pressure);
  EXPECT_EQ(pressure->Description, "pressure");
  EXPECT_EQ(pressure->Unit, "pa");
  EXPECT_EQ(file.Describe("cpuTime")->Unit, "s");
  EXPECT_FALSE(file.Describe("nosuch-1"));
  const TXtvHead& head = file.Head();
  EXPECT_EQ(head.Units, "SI");
  ASSERT_FALSE(head.Components.empty());
  const TPlantComponent& pipe = head.Components.front();
  EXPECT_EQ(pipe.Id, 10);
  EXPECT_EQ(pipe.Type, "pipe");
  ASSERT_EQ(pipe.Faces.size(), 7u);
  EXPECT_DOUBLE_EQ(pipe.Faces.front(), 0.0);
  EXPECT_NEAR(pipe.Faces.back(), 0.16, 1e-6);
  EXPECT_NEAR(pipe.Areas[1], 0.03801, 1e-5);  // (no flow through the closed inlet)
  ASSERT_FALSE(pipe.Junctions.empty());
  EXPECT_EQ(pipe.Junctions.front().Id, 30);
  EXPECT_EQ(pipe.Junctions.front().Face, 'I');
}

// Files of the tests' own writer: 4- and 8-byte reals, many edits; every value read back.
TEST(XtvFile, ManyEditsOfEitherRealSize) {
  test::TempDir dir;
  for (const int32_t realSize : {4, 8}) {
    SCOPED_TRACE(realSize);
    const test::TXtvFileBuilder builder(realSize, 12);
    const auto path = dir / ("many-" + std::to_string(realSize) + ".xtv");
    Write(path, builder.File(700));
    const std::vector<std::string> names = builder.ChannelNames();
    const test::TReadRows read =
        test::ReadRows(path, Every(std::vector<std::string>(names.begin() + 1, names.end())));
    ASSERT_EQ(read.rows.size(), 700u);
    for (int32_t e = 0; e < 700; e += 99) {
      EXPECT_EQ(read.rows[static_cast<size_t>(e)].first, 0.5f * e);
      for (int32_t k = 1; k < builder.Channels(); ++k) {
        ASSERT_EQ(read.rows[static_cast<size_t>(e)].second[static_cast<size_t>(k - 1)],
                  static_cast<float>(test::TXtvFileBuilder::ValueAt(e, k)));
      }
    }
    TXtvFile file(path);
    ASSERT_TRUE(file.ReadHead());
    EXPECT_EQ(file.Head().Channels, names);
    EXPECT_EQ(file.Describe("vln-10A13")->Unit, "m/s");
  }
}

// Channels are named as TRACE users name them: cells from 100 on by their three digits, a
// second component with a variable of the same short name by its own number, a
// two-dimensional component's values by their place in the variable's values (01 on, as the
// shared sample's decode names its vessel's). Each is requested by its name alone.
TEST(XtvFile, ChannelNamesOfLongPipesSharedNamesAndTwoDimensions) {
  test::TempDir dir;
  test::TXtvFileBuilder builder(4, 120);
  builder.AddOtherComponents();
  const auto path = dir / "named.xtv";
  Write(path, builder.File(3));
  TXtvFile file(path);
  ASSERT_TRUE(file.ReadHead());
  const std::vector<std::string>& channels = file.Head().Channels;
  ASSERT_EQ(channels.size(), size_t{1 + 120 + 121 + 2 + 6 + 1});
  // time 0, pn-10A01..A120 1..120, vln-10A01..A121 121..241, pn-20A01 242, pn-20A02 243,
  // pn-30A01..A06 244..249, delt 250: worked out from the head's order of variables.
  EXPECT_EQ(channels[9], "pn-10A09");
  EXPECT_EQ(channels[100], "pn-10A100");
  EXPECT_EQ(channels[120], "pn-10A120");
  EXPECT_EQ(channels[241], "vln-10A121");
  EXPECT_EQ(channels[243], "pn-20A02");
  EXPECT_EQ(channels[249], "pn-30A06");
  EXPECT_EQ(channels[250], "delt");
  TRequest request;
  request.StartTime = -INFINITY;
  request.EndTime = INFINITY;
  for (const char* name : {"pn-10A100", "pn-20A02", "pn-30A06", "delt"}) {
    request.RequestItems.push_back(MakeQueryItem(name, "", 1, 0));
  }
  const test::TReadRows read = test::ReadRows(path, request);
  ASSERT_EQ(read.rows.size(), 3u);
  EXPECT_EQ(read.rows[2].second, (std::vector<float>{2100.25f, 2243.25f, 2249.25f, 2250.25f}));
  EXPECT_EQ(file.Describe("pn-30A06")->Unit, "pa");
}

// A calculation still running: the head not yet whole reads as nothing; edits come as the
// code writes them (the end block written after each, then overwritten by the next edit).
TEST(XtvFile, FollowedAsTheCodeWritesIt) {
  test::TempDir dir;
  const test::TXtvFileBuilder builder(4, 3);
  const auto path = dir / "growing.xtv";
  const std::string whole = builder.File(6);
  const int64_t start = builder.DataStart(), length = builder.DataLength();
  Write(path, whole.substr(0, static_cast<size_t>(start - 10)));
  TXtvFile file(path);
  EXPECT_FALSE(file.Catalogue({}));
  const TRequest request = Every({"pn-10A02", "delt"});
  const auto reading = file.Read(request);
  int rows = 0;
  const auto count = [&](float, const std::vector<float>&) { return ++rows, true; };
  reading->Scan(count);
  EXPECT_EQ(rows, 0);

  // Two edits and the end block.
  Write(path,
        whole.substr(0, static_cast<size_t>(start + 2 * length)) + test::TXtvFileBuilder::End());
  file.Refresh();
  reading->Scan(count);
  EXPECT_EQ(rows, 2);
  EXPECT_FALSE(file.EndsInsideRecord());
  // The third edit half written over the end block: nothing new, and said.
  Write(path, whole.substr(0, static_cast<size_t>(start + 2 * length + length / 2)));
  file.Refresh();
  reading->Scan(count);
  EXPECT_EQ(rows, 2);
  EXPECT_TRUE(file.EndsInsideRecord());
  // The rest.
  Write(path, whole);
  file.Refresh();
  reading->Scan(count);
  EXPECT_EQ(rows, 6);
  EXPECT_TRUE(file.Problems().empty());
}

// A file cut short or damaged gives its whole edits or says where it is damaged, in the
// program's words, and never invents a value.
TEST(XtvFile, CutAndDamagedFiles) {
  test::TempDir dir;
  const test::TXtvFileBuilder builder(4, 3);
  const std::string whole = builder.File(4);
  const int64_t start = builder.DataStart(), length = builder.DataLength();
  const TRequest request = Every({"pn-10A01"});

  // The head promises four edits; the file holds two and a half.
  const auto cut = dir / "cut.xtv";
  Write(cut, whole.substr(0, static_cast<size_t>(start + 2 * length + 7)));
  EXPECT_EQ(test::ReadRows(cut, request).rows.size(), 2u);
  {
    TXtvFile file(cut);
    const auto reading = file.Read(request);
    reading->Scan([](float, const std::vector<float>&) { return true; });
    ASSERT_EQ(file.Problems().size(), 1u);
    EXPECT_NE(file.Problems()[0].find("кончается внутри записи DATA на смещении " +
                                      std::to_string(start + 2 * length)),
              std::string::npos)
        << file.Problems()[0];
  }
  // Cut at an edit's end: fewer whole edits than promised, said so.
  const auto short_ = dir / "short.xtv";
  Write(short_, whole.substr(0, static_cast<size_t>(start + 2 * length)));
  {
    TXtvFile file(short_);
    const auto reading = file.Read(request);
    reading->Scan([](float, const std::vector<float>&) { return true; });
    ASSERT_EQ(file.Problems().size(), 1u);
    EXPECT_NE(file.Problems()[0].find("в заголовке 4 записей, целых в файле 2"), std::string::npos)
        << file.Problems()[0];
  }

  struct Case {
    const char* what;
    int64_t at;           // where the damage is
    std::string bytes;    // what is written there
    const char* message;  // a part of the message
  };
  const int64_t vard = static_cast<int64_t>(whole.find("VARD")) - 4;
  const Case cases[] = {
      {"a wrong tag among the edits", start + length, std::string("\0\0\0\4XXXX", 8),
       "блок «XXXX» вместо записи DATA"},
      {"an edit of another length", start + 12, std::string("\0\0\0\1", 4),
       "запись DATA на смещении"},
      {"a block longer than the head", vard + 12, std::string("\0\1\0\0", 4),
       "блок «VARD» на смещении"},
      {"a variable's name past its block", vard + 16, std::string("\0\0\1\0", 4),
       "блок «VARD» на смещении"},
      {"no tag where a block starts", vard, std::string("\0\0\0\5", 4), "нет метки блока"},
      {"another version", 28, std::string("\0\0\0\4", 4), "XTV версии 4.0 не читается"},
      {"reals of another size", 40, std::string("\0\0\0\6", 4), "размер чисел записей 6"},
      {"more channels than the variables give", 64, std::string("\0\0\0\x30", 4),
       "заголовок повреждён"},
  };
  for (const Case& c : cases) {
    std::string damaged = whole;
    damaged.replace(static_cast<size_t>(c.at), c.bytes.size(), c.bytes);
    const auto path = dir / "damaged.xtv";
    Write(path, damaged);
    const std::string failure = test::ReadFailure(path, request);
    EXPECT_NE(failure.find(c.message), std::string::npos) << c.what << ": " << failure;
    EXPECT_NE(failure.find(path.string()), std::string::npos) << c.what << ": " << failure;
  }
}

// The door knows an XTV file by its content, whatever its name.
TEST(XtvFile, TheDoorOpensIt) {
  test::TempDir dir;
  const auto path = dir / "run.bin";
  Write(path, test::TXtvFileBuilder(4, 2).File(1));
  EXPECT_EQ(KindOfResultFile(path), TResultKind::XtvFile);
  EXPECT_TRUE(IsCalculation(TResultKind::XtvFile));
  EXPECT_EQ(OpenResultFile(path)->Kind(), TResultKind::XtvFile);
}

}  // namespace
}  // namespace telk
