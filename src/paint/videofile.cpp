/*
 * Makes a video by running ffmpeg as a child process and feeding it raw RGBA frames through a pipe
 * on its standard input. The constructor finds ffmpeg on the PATH, builds its arguments from the
 * target's extension, and spawns it writing to a ".part" file beside the target. Add streams each
 * frame's rows into the pipe. Finish closes the pipe, waits for ffmpeg, and renames the part file
 * into place. Stop, used on a write failure and by the destructor of an unfinished writer, ends
 * ffmpeg and deletes the part file.
 */
#include "paint/videofile.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "shell/error.h"
#include "shell/lettercase.h"

extern char** environ;

namespace telk {
namespace {

// The extension is lower-cased, so ".MP4" counts as ".mp4".
std::string Extension(const std::string& path) {
  return AsciiLower(std::filesystem::path(path).extension().string());
}

}  // namespace

bool IsVideoName(const std::string& path) {
  const std::string extension = Extension(path);
  return extension == ".mp4" || extension == ".webm" || extension == ".gif";
}

std::string FindFfmpeg() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  // `from <= size` lets the piece after a trailing colon be examined. Empty pieces are skipped
  // rather than read as the current folder: "/usr/bin:" yields "/usr/bin" and then nothing.
  for (size_t from = 0; from <= folders.size();) {
    // When no colon remains, find returns npos; min clamps it to the end, so the last piece runs
    // to the end of the text.
    const size_t colon = std::min(folders.find(':', from), folders.size());
    const std::string folder = folders.substr(from, colon - from);
    from = colon + 1;
    if (folder.empty()) continue;
    const std::string program = folder + "/ffmpeg";
    if (::access(program.c_str(), X_OK) == 0) return program;
  }
  return {};
}

TVideoWriter::TVideoWriter(const std::string& path, QSize size, double framesPerSecond)
    : path_(path), size_(size) {
  const std::string ffmpeg = FindFfmpeg();
  if (ffmpeg.empty()) {
    throw Error("Для видео нужна программа ffmpeg (пакет ffmpeg); кадры PNG пишутся и без неё");
  }
  // The path is made absolute so that a bare file name checks the working folder, not an empty
  // parent.
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  if (!std::filesystem::is_directory(folder)) {
    throw Error("Не удалось записать видео " + path + ": нет папки " + folder.string());
  }
  // The part file lies beside the target, so Finish's rename stays within one folder.
  temporary_ = path + ".part";
  const std::string extension = Extension(path);
  // Frames as they are painted (RGBA); the codec each container is usually played with.
  // H.264 wants even sides: a row or column of padding where they are odd.
  std::vector<std::string> args = {
      ffmpeg,
      "-hide_banner",
      "-loglevel",
      "error",
      "-y",
      "-f",
      "rawvideo",
      "-pix_fmt",
      "rgba",
      "-s",
      std::to_string(size.width()) + "x" + std::to_string(size.height()),
      "-r",
      std::to_string(framesPerSecond),
      "-i",
      "-"};
  // Any extension other than .mp4 and .webm, .gif included, is written as GIF.
  if (extension == ".mp4") {
    args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-pix_fmt",
                             "yuv420p", "-f", "mp4"});
  } else if (extension == ".webm") {
    args.insert(args.end(), {"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-f", "webm"});
  } else {
    args.insert(args.end(), {"-f", "gif"});
  }
  args.push_back(temporary_);
  std::vector<char*> argv;
  // argv points into the strings of `args`, which stay alive until the spawn is done.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int ends[2];
  // O_CLOEXEC keeps the write end out of ffmpeg. If ffmpeg held its own copy, closing ours would
  // never end its input. The dup2 onto standard input gives the child a copy of the read end
  // without that flag.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Error("Не удалось запустить ffmpeg");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // ffmpeg's output is discarded; its standard error stays the program's own.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&pid_, ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    pid_ = -1;
    throw Error("Не удалось запустить " + ffmpeg);
  }
  // The write end is kept only after a successful spawn; the read end was already closed in this
  // process.
  pipe_ = ends[1];
  // A video program that stops early is an error to report, not a signal that ends us.
  ::signal(SIGPIPE, SIG_IGN);
}

TVideoWriter::~TVideoWriter() {
  // pid_ is positive only while Finish has not run, so a writer dropped early ends ffmpeg and
  // leaves no part file.
  if (pid_ > 0) Stop();
}

void TVideoWriter::Stop() {
  // The pipe is closed first, then ffmpeg is signalled, and waitpid reaps it before its partial
  // output is removed.
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

void TVideoWriter::Add(const QImage& frame) {
  // Frames are converted to RGBA8888 to match "-pix_fmt rgba" and cut to the writer's size. Pixels
  // beyond a smaller frame come out as zero.
  const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888).copy(QRect(QPoint(), size_));
  // Each row is sent as exactly width × 4 bytes, for example 2560 bytes at width 640.
  const size_t rowBytes = static_cast<size_t>(size_.width()) * 4;
  for (int y = 0; y < size_.height(); ++y) {
    const char* row = reinterpret_cast<const char*>(rgba.constScanLine(y));
    for (size_t done = 0; done < rowBytes;) {
      const ssize_t written = ::write(pipe_, row + done, rowBytes - done);
      // A write interrupted by a signal is retried.
      if (written < 0 && errno == EINTR) continue;
      // Since SIGPIPE is ignored, writing to an ffmpeg that has exited returns an error here
      // instead of ending the program.
      if (written <= 0) {
        Stop();
        throw Error("ffmpeg прервал запись видео " + path_);
      }
      done += static_cast<size_t>(written);
    }
  }
}

void TVideoWriter::Finish() {
  ::close(pipe_);
  pipe_ = -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  std::error_code error;
  // A nonzero exit or a death by signal discards the part file; the code reported is -1 for a
  // signal.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::filesystem::remove(temporary_, error);
    throw Error("ffmpeg не записал видео " + path_ + " (код " +
                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
  }
  // The target is replaced only after ffmpeg succeeded, so it never holds a partial video.
  std::filesystem::rename(temporary_, path_, error);
  if (error) {
    std::filesystem::remove(temporary_, error);
    throw Error("Не удалось записать файл " + path_);
  }
}

}  // namespace telk
