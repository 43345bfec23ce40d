// The tool's only access to the lister's executable: loading the colour
// block into MyExt and writing it back in place.
#pragma once

// Fills all 24 slots of MyExt from the lister's file, or reports in colour 12
// and ends the program with status 1.
void GetInfoFromFile();

// When CHANGE is set, writes the colour digits and then the extension texts
// back into the lister's file in place; otherwise does not touch the file.
// A failure is reported in colour 12 and ends the program with status 1.
void SaveChanges();
