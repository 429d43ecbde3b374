#pragma once

#include <sys/types.h>

#include <QSize>
#include <string>

class QImage;

namespace telk {

// Whether the file's name asks for a video: .mp4, .webm or .gif.
bool IsVideoName(const std::string& path);

// The ffmpeg program on the PATH, or an empty text when the machine has none.
std::string FindFfmpeg();

// Frames made into a video by the ffmpeg program, handed to it through a pipe (no frame
// files on disk). It writes a temporary file beside the target, put in place by Finish();
// a writer ended before that (an error, a cancel) stops ffmpeg and leaves no file.
class TVideoWriter {
 public:
  // Throws Error when the machine has no ffmpeg or it does not start.
  TVideoWriter(const std::string& path, QSize size, double framesPerSecond);
  ~TVideoWriter();
  TVideoWriter(const TVideoWriter&) = delete;
  TVideoWriter& operator=(const TVideoWriter&) = delete;

  // A frame of the writer's size. Throws Error when ffmpeg has stopped.
  void Add(const QImage& frame);
  // Waits for ffmpeg and puts the video in place. Throws Error naming the file when ffmpeg
  // failed (nothing is left then).
  void Finish();

 private:
  void Stop();

  std::string path_, temporary_;
  QSize size_;
  pid_t pid_ = -1;
  int pipe_ = -1;
};

}  // namespace telk
