#pragma once

// The lister from start to end; returns the exit status (defined early ends
// leave through dos::ProgramExit).
int KovaMain(int argc, char** argv);

// The start-up steps, for tests.
void ResolvePath();
void QueryDisk();
void ReadEntries();
