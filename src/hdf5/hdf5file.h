#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "request/request.h"

namespace telk {

struct THdf5Chunk;

// Where an HDF5 file's numbers come from, kept in its root's attributes.
struct THdf5Source {
  std::string file;  // the result file read
  float start = 0;   // the time window, as the request gives it
  float end = 0;
  float shift = 0;
  std::string units;               // "si", "british", "engineering"
  TAbsent absent = TAbsent::Zero;  // what a value absent from a record's list is written as
};

// A variable of the file: its item (its name, code, multiplier, addend and unit factor), what
// it is and the unit its values are in.
struct THdf5Variable {
  TQuerydata item;
  std::string description;
  std::string unit;
};

// Writes time histories into an HDF5 file: `/time` and a dataset a variable at `/NAME/CODE`
// (`/p/555010000`; a channel of one name at `/NAME`, `/alpn-10A01`), single precision as
// stored or double where the item scales, chunked along time and written a chunk at a time,
// so memory does not grow with the records. The file is written beside its target and
// renamed into place by Commit(); without it nothing is left. The rows are gathered into
// columns on the caller's thread and the chunks written on a thread of the writer's own.
// Errors throw Error naming the file.
class THdf5Writer {
 public:
  THdf5Writer(const std::filesystem::path& path, const THdf5Source& source,
              std::vector<THdf5Variable> variables);
  ~THdf5Writer();
  THdf5Writer(const THdf5Writer&) = delete;
  THdf5Writer& operator=(const THdf5Writer&) = delete;

  // Rows as the file stores them, `stride` floats apart: each a time and then a value per
  // variable before its multiplier, addend and unit (a stored reading's: see StoredRequest).
  void AppendRows(const float* rows, size_t count, size_t stride);
  // Writes what is left, closes the file and puts it in place.
  void Commit();

  // The rows a chunk holds, for so many variables: chunks of about 32 KB for many
  // variables, up to 256 KB for a few.
  static size_t ChunkRows(size_t variables);

 private:
  struct TState;
  void Open(const THdf5Source& source);
  void Prepare(THdf5Chunk& chunk) const;
  // Hands the chunk gathered to the writing thread.
  void Hand();
  // On the writing thread: the chunk into the datasets (made with the first).
  void Write(THdf5Chunk& chunk);
  void MakeDatasets(size_t chunkRows);
  std::unique_ptr<TState> state_;
};

}  // namespace telk
