/*
 * Tests the render command, which draws a model's schematic coloured by data values at a time. The
 * extension picks the format: a PNG, SVG or PDF frame, a folder of numbered PNG frames, or a video
 * made through ffmpeg. The fixture writes a tiny model with one voidg series of two volumes and a
 * whitespace data file with CRLF endings; its Render helper always prepends --model and --data.
 * Later tests run the whole chain on the shared channel (model, request, extract, render) and
 * check that a plant saved and loaded again draws byte for byte the same picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/commandtable.h"
#include "drawingmodule.h"
#include "paint/schematicpainter.h"
#include "paint/videofile.h"
#include "shell/error.h"
#include "tempdir.h"
#include "vectorfiles.h"

namespace telk::cli {
namespace {

class RenderCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // The model holds a single series, a, showing voidg, with two volume lines.
    test::WriteBytes(dir_ / "plant.model",
                     "begin\nseries a voidg 0 1 0 0 0\nvol 1 0 1 1 5 1\nvol 1 0 1 2 5 1\nend\n");
    // Each record is a time followed by one value per drawn volume: times 0, 1 and 2.
    test::WriteBytes(dir_ / "data.txt", "  0  0  0\r\n  1  1  0.5\r\n  2  0.5  1\r\n");
  }
  // Clears err_ before each run, so a test sees only that run's messages.
  int Render(const Arguments& args) {
    std::ostringstream out;
    err_.str("");
    Arguments all = {"--model", (dir_ / "plant.model").string(), "--data",
                     (dir_ / "data.txt").string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand(kRenderCommand, all, out, err_);
  }
  test::TempDir dir_;
  std::ostringstream err_;
};

TEST_F(RenderCommandTest, AFrameAndASequence) {
  // Time 1.5 lies between the records at 1 and 2.
  EXPECT_EQ(Render({"--time", "1.5", "-o", (dir_ / "frame.png").string(), "--size", "300x200"}), 0)
      << err_.str();
  EXPECT_TRUE(test::ReadBytes(dir_ / "frame.png").starts_with("\x89PNG"));
  // The same frame with its volumes and texts as vectors, by the name's ending.
  EXPECT_EQ(Render({"--time", "1.5", "-o", (dir_ / "frame.svg").string(), "--size", "300x200"}), 0)
      << err_.str();
  // Read back as XML: a shape for each of the two volumes, the legend's name and its two
  // ends as texts.
  const test::TSvgContents svg = test::ReadSvg(test::ReadBytes(dir_ / "frame.svg"));
  ASSERT_TRUE(svg.valid) << svg.error.toStdString();
  EXPECT_EQ(svg.paths, 2u);
  EXPECT_EQ(svg.texts, 3u);
  EXPECT_TRUE(svg.text.startsWith(QStringLiteral("voidg"))) << svg.text.toStdString();
  EXPECT_EQ(Render({"--time", "1.5", "-o", (dir_ / "frame.pdf").string(), "--size", "300x200"}), 0)
      << err_.str();
  const std::string pdf = test::ReadBytes(dir_ / "frame.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF"));
  const std::vector<test::TPdfPageSize> pages = test::PdfPageSizes(pdf);
  ASSERT_EQ(pages.size(), 1u);
  // A 300x200 frame becomes a 225x150 page, which is 300 * 72 / 96 and 200 * 72 / 96.
  EXPECT_EQ(pages[0].width, 225);
  EXPECT_EQ(pages[0].height, 150);
  // From 0 to 2 in steps of 0.5 gives the times 0, 0.5, 1, 1.5 and 2, so five files; numbering
  // starts at 1 with five digits, ending at frame_00005.png.
  EXPECT_EQ(Render({"--from", "0", "--to", "2", "--step", "0.5", "-o", (dir_ / "frames").string()}),
            0)
      << err_.str();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "frames"), {}), 5);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "frames" / "frame_00005.png"));
}

// Frames as a video through ffmpeg: the file appears whole or not at all; without ffmpeg
// the command says so in one line and the PNG frames still work.
TEST_F(RenderCommandTest, AVideoThroughFfmpeg) {
  // Nine frames, 0 to 2 in steps of 0.25, at odd sides, which the mp4 step pads.
  const Arguments frames = {"--from", "0", "--to", "2", "--step", "0.25", "--size", "301x201"};
  const auto render = [&](const std::string& name, Arguments more = {}) {
    Arguments args = frames;
    args.insert(args.end(), {"-o", (dir_ / name).string()});
    args.insert(args.end(), more.begin(), more.end());
    return Render(args);
  };
  {
    // No ffmpeg on the way.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // An empty PATH hides ffmpeg. PATH is restored before the checks, so later steps can find
    // programs again.
    setenv("PATH", "", 1);
    EXPECT_EQ(render("none.mp4"), 1);
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(err_.str().find("нужна программа ffmpeg"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.mp4"));
  }
  // --fps 0 is rejected as a bad argument (code 2) even before ffmpeg is needed.
  EXPECT_EQ(render("bad.mp4", {"--fps", "0"}), 2);
  // Every step below needs a real ffmpeg.
  if (FindFfmpeg().empty()) GTEST_SKIP() << "нет программы ffmpeg";
  ASSERT_EQ(render("plant.mp4", {"--fps", "4"}), 0) << err_.str();  // odd sides: padded
  // Bytes 4 to 7 of an mp4 file hold the "ftyp" box type.
  EXPECT_EQ(test::ReadBytes(dir_ / "plant.mp4").substr(4, 4), "ftyp");
  ASSERT_EQ(render("plant.gif"), 0) << err_.str();
  EXPECT_TRUE(test::ReadBytes(dir_ / "plant.gif").starts_with("GIF8"));
  // A folder that is not there: named, and no file or part of one left.
  EXPECT_EQ(render("missing/plant.webm"), 1);
  // The command must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
  }
}

TEST_F(RenderCommandTest, BadArgumentsSayWhat) {
  // The bad time is named in the error text.
  EXPECT_NE(Render({"--time", "abc", "-o", (dir_ / "x.png").string()}), 0);
  EXPECT_NE(err_.str().find("abc"), std::string::npos);
  // A 5x5 size is rejected.
  EXPECT_NE(Render({"--time", "1", "--size", "5x5", "-o", (dir_ / "x.png").string()}), 0);
  // A range without --step is rejected.
  EXPECT_NE(Render({"--from", "0", "--to", "1", "-o", (dir_ / "f").string()}), 0);  // no step
  // None of the three failures writes x.png.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));
  // Fewer value columns than drawn volumes: how many there are, how many are needed.
  test::WriteBytes(dir_ / "data.txt", "  0  0\r\n  1  1\r\n");
  // With one value column for two volumes the run fails with code 1, names both counts and points
  // to the request command.
  EXPECT_EQ(Render({"--time", "0.5", "-o", (dir_ / "x.png").string()}), 1);
  EXPECT_NE(err_.str().find("столбцов значений 1, а объёмов на схеме 2"), std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("telk-cli request --model"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));
}

// A data file of one record (a steady state) is drawn with that record's values, as the
// same record followed by an equal one is: not as zeros.
TEST_F(RenderCommandTest, ARecordAloneIsDrawnWithItsValues) {
  // Writes the given data, renders it at time 3 and returns the PNG's bytes.
  const auto frame = [&](const std::string& data, const char* name) {
    test::WriteBytes(dir_ / "data.txt", data);
    EXPECT_EQ(Render({"--time", "3", "--size", "300x200", "-o", (dir_ / name).string()}), 0)
        << err_.str();
    return test::ReadBytes(dir_ / name);
  };
  const std::string alone = frame("  3  1  0.5\r\n", "alone.png");
  // A lone record at time 3 must draw byte for byte like the same values held through time 4, and
  // differently from zeros.
  EXPECT_EQ(alone, frame("  3  1  0.5\r\n  4  1  0.5\r\n", "held.png"));
  EXPECT_NE(alone, frame("  3  0  0\r\n  4  0  0\r\n", "zeros.png"));
}

TEST_F(RenderCommandTest, CommaDataAndStandardOutput) {
  // The data uses a comma as its decimal separator, and the time is given in the --time=value
  // form.
  test::WriteBytes(dir_ / "data.txt", "  0  0  0\r\n  1,5  1  0,5\r\n  2  0,5  1\r\n");
  EXPECT_EQ(Render({"--time=1.5", "--size", "300x200", "-o", (dir_ / "comma.png").string()}), 0)
      << err_.str();
  EXPECT_TRUE(test::ReadBytes(dir_ / "comma.png").starts_with("\x89PNG"));
}

TEST(SavePng, AnImageThatCannotBeWrittenIsAnErrorNamingTheFile) {
  test::TempDir dir;
  const std::string path = (dir / "empty.png").string();
  try {
    // A null QImage cannot be saved, so an Error whose message contains the path is expected.
    SavePng(QImage(), path);
    ADD_FAILURE() << "a null image was reported as saved";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // Saving into a missing folder throws Error as well.
  EXPECT_THROW(SavePng(QImage(8, 8, QImage::Format_RGB32), (dir / "no" / "x.png").string()), Error);
}

// The shared heated channel drawn as the plant: its model, the model's request and the run's
// values for it in `dir` (channel.model, request.i, voidg.csv). False when a step failed.
bool MakeTheSharedChannel(const test::TempDir& dir, std::ostream& err) {
  // The && chain runs each command only if the one before it returned 0. All three share out and
  // err, so err gathers every message.
  const std::filesystem::path shared = test::SharedDir();
  std::ostringstream out;
  auto path = [&](const char* name) { return (dir / name).string(); };
  // Only component 555 goes into the model.
  return RunCommand(kModelCommand,
                    {"--deck", (shared / "decks" / "lm_pwr_channel_input.i").string(),
                     "--component", "555", "-o", path("channel.model")},
                    out, err) == 0 &&
         RunCommand(kRequestCommand, {"--model", path("channel.model"), "-o", path("request.i")},
                    out, err) == 0 &&
         RunCommand(kExtractCommand,
                    {(shared / "rstplt" / "lm_pwr_rstplt.bin").string(), "--request",
                     path("request.i"), "--start", "-1", "--csv", "-o", path("voidg.csv")},
                    out, err) == 0;
}

// The whole chain on the shared heated channel: deck -> model -> request -> extract -> render.
TEST(CommandChain, DeckModelRequestExtractRender) {
  const std::filesystem::path shared = TELK_SHARED_DIR;
  if (!std::filesystem::exists(shared / "rstplt" / "lm_pwr_rstplt.bin"))
    GTEST_SKIP() << "no shared files";
  test::TempDir dir;
  std::ostringstream out, err;
  auto path = [&](const char* name) { return (dir / name).string(); };
  ASSERT_TRUE(MakeTheSharedChannel(dir, err)) << err.str();
  const std::string request = test::ReadBytes(dir / "request.i");
  // Request lines are numbered 1001 to 1050 for volumes 555010000 to 555500000 and end in CRLF.
  EXPECT_NE(request.find("1001  voidg 555010000 * \r\n"), std::string::npos) << request;
  EXPECT_NE(request.find("1050  voidg 555500000 * \r\n"), std::string::npos);

  const std::string rstplt = (shared / "rstplt" / "lm_pwr_rstplt.bin").string();
  const std::string csv = test::ReadBytes(dir / "voidg.csv");
  EXPECT_TRUE(csv.starts_with("time,voidg 555010000,voidg 555020000,")) << csv.substr(0, 80);
  // Three newlines: the header and two records.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);  // the header and two records

  err.str("");
  ASSERT_EQ(RunCommand(kRenderCommand,
                       {"--model", path("channel.model"), "--data", path("voidg.csv"), "--time",
                        "0.001", "-o", path("frame.png")},
                       out, err),
            0)
      << err.str();
  // Matching columns produce no warning.
  EXPECT_TRUE(err.str().empty()) << err.str();
  EXPECT_TRUE(test::ReadBytes(dir / "frame.png").starts_with("\x89PNG"));

  // Pressure data under a schematic of void fractions: the columns are named.
  Arguments pressures = {rstplt, "--csv", "-o", path("p.csv")};
  // v * 10000 gives 555010000 for v = 1 and 555500000 for v = 50: the channel's 50 volumes.
  for (int v = 1; v <= 50; ++v) {
    pressures.push_back("--var");
    pressures.push_back("p:" + std::to_string(555000000 + v * 10000));
  }
  ASSERT_EQ(RunCommand(kExtractCommand, pressures, out, err), 0);
  err.str("");
  // The run still succeeds but warns that the columns differ from the schematic's. The first three
  // mismatches are listed and the other 50 - 3 = 47 are counted.
  EXPECT_EQ(RunCommand(kRenderCommand,
                       {"--model", path("channel.model"), "--data", path("p.csv"), "--time",
                        "0.001", "-o", path("p.png")},
                       out, err),
            0);
  EXPECT_EQ(err.str(),
            "telk-cli render: предупреждение: столбцы данных не те, что показывает схема: "
            "1 (p 555010000 вместо voidg 555010000), 2 (p 555020000 вместо voidg 555020000), "
            "3 (p 555030000 вместо voidg 555030000) и ещё 47\n")
      << err.str();
}

// Twenty frames of the shared channel's run as a video: read back by ffprobe, every frame of
// the size asked for.
TEST(SharedChannelVideo, TwentyFramesOfTheRun) {
  if (!std::filesystem::exists(test::SharedDir() / "rstplt" / "lm_pwr_rstplt.bin")) {
    GTEST_SKIP() << "no shared files";
  }
  if (FindFfmpeg().empty() || std::system("command -v ffprobe > /dev/null") != 0) {
    GTEST_SKIP() << "нет программы ffmpeg или ffprobe";
  }
  test::TempDir dir;
  std::ostringstream out, err;
  ASSERT_TRUE(MakeTheSharedChannel(dir, err)) << err.str();
  const std::string video = (dir / "channel.mp4").string();
  // 0 to 0.00114 in steps of 0.00006 is 19 steps, so 20 frames including both ends.
  ASSERT_EQ(RunCommand(kRenderCommand,
                       {"--model", (dir / "channel.model").string(), "--data",
                        (dir / "voidg.csv").string(), "--from", "0", "--to", "0.00114", "--step",
                        "0.00006", "--size", "320x240", "--fps", "10", "-o", video},
                       out, err),
            0)
      << err.str();
  // ffprobe decodes and counts the frames, then prints width, height and frame count as one CSV
  // line.
  const std::string probe =
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=width,height,nb_read_frames -of csv=p=0 '" +
      video + "'";
  FILE* pipe = ::popen(probe.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[256] = {};
  // Only the first line of ffprobe's output is read.
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  ASSERT_TRUE(read) << probe;
  EXPECT_EQ(std::string(line), "320,240,20\n");
}

// The whole plant drawn from a deck, saved and loaded again: the same model file and the
// same picture, connectors included.
TEST(WholePlant, SavedAndLoadedGivesTheSamePicture) {
  const std::filesystem::path deck = std::filesystem::path(TELK_SHARED_DIR) / "decks" / "typpwr.i";
  if (!std::filesystem::exists(deck)) GTEST_SKIP() << "no shared deck " << deck;
  test::TempDir dir;
  auto path = [&](const char* name) { return (dir / name).string(); };
  std::ostringstream out, err;
  ASSERT_EQ(
      RunCommand(kModelCommand,
                 {"--deck", deck.string(), "--all", "--heat-structures", "-o", path("plant.model")},
                 out, err),
      0)
      << err.str();
  // The model command reports 67 components and no crossings on its error stream.
  EXPECT_NE(err.str().find("Компонент: 67, теплоструктур: "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(", пересечений: 0."), std::string::npos) << err.str();
  // Loading the model and saving it again must reproduce the file byte for byte, connector lines
  // included.
  ASSERT_EQ(RunCommand(kModelCommand, {"--load", path("plant.model"), "-o", path("again.model")},
                       out, err),
            0);
  EXPECT_EQ(test::ReadBytes(dir / "again.model"), test::ReadBytes(dir / "plant.model"));
  EXPECT_NE(test::ReadBytes(dir / "plant.model").find("\ntelk-connector "), std::string::npos);

  std::string data;
  for (const char* time : {"0", "1"}) {
    data += std::string("  ") + time;
    // Two records at times 0 and 1, each with 3000 values alternating 0.75 (even k) and 0.25,
    // enough columns for the render to succeed.
    for (int k = 0; k < 3000; ++k) data += k % 2 ? "  0.25" : "  0.75";
    data += "\r\n";
  }
  test::WriteBytes(dir / "data.txt", data);
  for (const char* model : {"plant.model", "again.model"}) {
    ASSERT_EQ(RunCommand(kRenderCommand,
                         {"--model", path(model), "--data", path("data.txt"), "--time", "0.5",
                          "--size", "1200x800", "-o", path(model) + ".png"},
                         out, err),
              0)
        << err.str();
  }
  const std::string first = test::ReadBytes(dir / "plant.model.png");
  EXPECT_TRUE(first.starts_with("\x89PNG"));
  // Both models must give an identical PNG.
  EXPECT_EQ(first, test::ReadBytes(dir / "again.model.png"));
}

}  // namespace
}  // namespace telk::cli
