// The tool's only access to the lister's executable: loading the colour
// block into MyExt and writing it back.
#pragma once

// Fills all 24 slots of MyExt from the lister's file, or reports in colour 12
// and ends the program with status 1.
void GetInfoFromFile();

// When CHANGE is set, writes the extension texts and the colour digits back
// into the lister's file in one write of the whole block, on the disk before
// it returns; otherwise does not touch the file. A lister that is running
// (the host will not open it for writing) is replaced by a patched copy
// instead. Saves of several tools at once take turns; a save that finds the
// block changed since it was loaded says so on standard error and writes
// its own table whole. A failure is reported in colour 12 and ends the
// program with status 1.
void SaveChanges();

// Opens the lister's file for update as a save will, and closes it without
// writing; when that fails, keeps the host file and the reason in
// UnwritableNote. Nothing is reported yet: the file still loads and can be
// edited.
void CheckListerFileWritable();

// At the end of a run whose lister's file could not be opened for update:
// names it on standard error with the reason. Nothing otherwise.
void NameUnwritableFile();
