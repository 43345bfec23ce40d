// The list of found entries: each one classified, summed and put in the
// order the options chose.
#pragma once

#include "lister/globals.h"
#include "platform/dosfs/dosfs.h"

// Adds one found entry to the list and the totals. Ends the program with
// "\rOut of Memory\n" and status 1 when no block can be had.
void AddEntry(const dos::ffblk* found);

// Puts the list in the order of SortType. Entries equal under both keys keep
// the order in which they were added. Called once, after the last AddEntry.
void SortEntryList();

// Ends the program as a list that finds no memory does: "\rOut of Memory\n"
// and status 1, nothing listed.
[[noreturn]] void OutOfMemory();

// A zeroed list block from the lister's heap; nullptr when none is left.
FileEntry* NewListBlock();

// Gives every list block back and empties the list (tests; the program
// itself keeps them until it ends).
void FreeEntryList();
