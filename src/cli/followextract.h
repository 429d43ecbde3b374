#pragma once

#include <cstdio>
#include <ostream>

#include "cli/rowpipeline.h"
#include "reading/extraction.h"
#include "reading/resultfile.h"

namespace telk::cli {

// Writes the rows of a plot file that a calculation is still writing, as its records
// arrive: the rows there now first, then every record that comes whole, each row written
// and flushed at once. Ends when the file has not grown for `idleSeconds`, on an interrupt
// (Ctrl+C), or when the file got shorter or was replaced (a new run: said on `err`), with
// every whole row written. Throws Error when writing fails.
TExtractionResult FollowRows(TResultFile& file, const TRequest& request,
                             const TRowPipeline::Formatter& format, std::FILE* out,
                             double idleSeconds, std::ostream& err);

}  // namespace telk::cli
