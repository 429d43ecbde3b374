/*
 * Buffers a command's output for a file or standard output, and carries formatted rows through a
 * writer thread. TOutput collects text in a string and writes it out once it reaches 1 MiB. It
 * passes very large pieces straight through only when nothing is pending, which keeps the order.
 * TRowPipeline packs rows of time plus values into flat batches and hands each full batch to a
 * TBatchQueue, whose callback formats it with Write and passes the text to the Writer. Finish
 * hands the last partial batch and waits for the queue.
 */
#include "cli/rowpipeline.h"

#include <cstdio>
#include <thread>

#include "shell/error.h"

namespace telk::cli {
namespace {

constexpr size_t kFlushBytes = 1 << 20;

}  // namespace

TOutput::TOutput(const std::optional<std::string>& path) {
  if (path && *path != "-") file_.emplace(*path);
}

void TOutput::FlushIfFull() {
  if (buffer_.size() >= kFlushBytes) Flush();
}

void TOutput::Write(std::string_view text) {
  // Text goes into the buffer unless the buffer is empty and the piece alone is at least
  // kFlushBytes; only then can it be written directly without overtaking earlier text.
  if (!buffer_.empty() || text.size() < kFlushBytes) {
    buffer_ += text;
    FlushIfFull();
  } else if (file_) {
    file_->Write(text);
  } else if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    throw Error("Не удалось записать стандартный вывод");
  }
}

void TOutput::Finish() {
  // The buffer is written before the file is committed or stdout is flushed, so buffered text is
  // not left behind.
  Flush();
  if (file_) {
    file_->Commit();
  } else if (std::fflush(stdout) != 0) {
    throw Error("Не удалось записать стандартный вывод");
  }
}

void TOutput::Flush() {
  if (file_) {
    file_->Write(buffer_);
  } else if (std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
    throw Error("Не удалось записать стандартный вывод");
  }
  buffer_.clear();
}

TRowPipeline::TRowPipeline(Formatter format, Writer write)
    : format_(std::move(format)),
      write_(std::move(write)),
      queue_(4, [this](Batch& batch) { Write(batch); }) {}

bool TRowPipeline::Add(float time, const std::vector<float>& values) {
  // A batch's room made at once: grown value by value, it would be copied again and again.
  if (current_.values.empty()) current_.values.reserve(kBatchValues + values.size() + 1);
  // The width is taken from every row, but rows are read back with a stride of width + 1, so all
  // rows of one batch must have the same value count.
  current_.width = values.size();
  current_.values.push_back(time);
  current_.values.insert(current_.values.end(), values.begin(), values.end());
  if (current_.values.size() >= kBatchValues) return Hand();
  return !queue_.Failed();
}

void TRowPipeline::Finish() {
  Hand();
  queue_.Finish();
}

bool TRowPipeline::Hand() {
  if (current_.values.empty()) return !queue_.Failed();
  const bool handed = queue_.Hand(std::move(current_));
  // The handed batch was moved out, so the queue's spare batch takes its place and is cleared
  // before rows go into it.
  current_ = queue_.Spare();
  current_.values.clear();
  return handed;
}

void TRowPipeline::Write(const Batch& batch) {
  const size_t stride = batch.width + 1;
  // For example, width 3 and 4000 floats give stride 4 and 1000 rows.
  const size_t rows = batch.values.size() / stride;
  const size_t room = format_.Room(batch.width);
  // Each half of the batch into a text buffer of its own, the second on a helper thread.
  auto format = [&](size_t from, size_t to, TTextRoom& text) {
    if (text.size < (to - from) * room) {
      text.size = (to - from) * room;
      text.bytes = std::make_unique_for_overwrite<char[]>(text.size);  // no zeros to write
    }
    char* out = text.bytes.get();
    for (size_t r = from; r < to; ++r) {
      const float* row = batch.values.data() + r * stride;
      out = format_.Write(out, row[0], row + 1, batch.width);
    }
    return std::string_view(text.bytes.get(), static_cast<size_t>(out - text.bytes.get()));
  };
  // A batch under 64 rows is formatted on this thread alone, because half == rows and no helper
  // starts; 1000 rows split into 0..499 here and 500..999 on the helper.
  const size_t half = rows >= 64 ? rows / 2 : rows;
  std::string_view second;
  std::thread helper;
  if (half < rows) helper = std::thread([&] { second = format(half, rows, second_); });
  const std::string_view first = format(0, half, first_);
  // The helper is joined before anything is written, so both halves are complete, and the first
  // half goes out before the second to keep row order.
  if (helper.joinable()) helper.join();
  write_(first);
  if (!second.empty()) write_(second);
}

}  // namespace telk::cli
