#pragma once

namespace telk {

// Prepares the process's heap for work on large files, before anything is allocated that
// matters: memory freed is kept for the next allocation instead of going back to the system,
// and the heap's first tens of megabytes are asked for as huge pages where the system gives
// them on request. A command that reads a big file allocates and frees the same sizes many
// times (requests and catalogues of thousands of variables, rooms of rows, figures), and
// every fresh page is zeroed by the system at its first touch, each a fault of its own —
// on a virtual machine a costly one. For a process that ends after its work: a long-running
// one would keep memory it no longer needs.
void PrepareHeapForLargeFiles();

}  // namespace telk
