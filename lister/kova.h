// The lister's start-up and run, and its steps for tests.
#pragma once

#include <cstdint>

#include "platform/dosfs/dosfs.h"

// The lister from start to end; returns the exit status (defined early ends
// leave through dos::ProgramExit).
int KovaMain(int argc, char** argv);

// The start-up steps, for tests.
void ResolvePath();
void QueryDisk();
std::uint16_t ClusterSizeFor(const dos::dfree& space);
// 0, or 1 when the directory to be searched is missing or cannot be read.
int ReadEntries();
