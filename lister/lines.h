// Every line the lister shows after reading: one call of PrintLine each, in
// colour on the console or as plain text on standard output.
#pragma once

#include <cstdint>

#include "lister/globals.h"

enum : std::int16_t {
    KindRow = 0,
    KindTitle = 1,
    KindPath = 2,
    KindTopRule = 3,
    KindBottomRule = 4,
    KindTotals = 5,
    KindFreeSpace = 6,
};

// The one writer for "colour or plain": a piece of text in `color` on the
// console in colour mode, on standard output in plain-text mode. PieceOf
// gives the two modes different texts (box characters against "-", sizes
// fitted to the console against sizes in full).
void PieceOf(int color, const char* console, const char* plain);
void Piece(int color, const char* text);
// A piece that came from the user's typing: every byte shows its glyph, none
// acts as a control.
void DataPiece(int color, const char* text);

// Prints one whole line with its line end. `entry` is the row's first entry
// for KindRow and unused otherwise.
void PrintLine(int kind, const FileEntry* entry);

// The first entry of the row after `row`: Columns entries further along the
// list, none once the list has ended.
const FileEntry* NextRow(const FileEntry* row);

// "hh:mm"; `text` holds at least 6 bytes.
void FormatTime(std::uint16_t time, char* text);
// "mm-dd-yy"; `text` holds at least 9 bytes.
void FormatDate(std::uint16_t date, char* text);
// 0 and the label in `text` (at least 16 bytes) when the listed file system
// has one; 1 and "No Volume Label" when not. Read from the host at the first
// call and kept for the run (VolumeLabel).
int GetVolumeLabel(int drive, char* text);
