// Column arrangement: the sorted list put into display order, down the columns with fillers.
#include "lister/columns.h"

#include "lister/entrylist.h"
#include "lister/globals.h"
#include "platform/console/console.h"
#include "platform/console/program.h"

namespace {

constexpr int MaxColumns = 6;

FileEntry* NewFiller() {
    FileEntry* filler = NewListBlock();
    // Same answer as when an entry finds no memory: nothing is listed.
    if (filler == nullptr) OutOfMemory();
    filler->Color = ColorFiller;
    return filler;
}

void AppendFillers(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        FileEntry* filler = NewFiller();
        ListTail->Next = filler;
        ListTail = filler;
    }
}

}  // namespace

void ArrangeColumns() {
    if (UpDown == 0 || Columns == 1 || ListHead == nullptr) return;
    std::int64_t rows = (FileCount + Columns - 1) / Columns;
    AppendFillers(Columns * rows - FileCount);

    // The heads of the column runs, each walked one row at a time.
    FileEntry* run[MaxColumns] = {};
    FileEntry* entry = ListHead;
    for (int column = 0; column < Columns; ++column) {
        run[column] = entry;
        for (std::int64_t row = 0; row < rows; ++row) entry = entry->Next;
    }
    FileEntry* last = nullptr;
    for (std::int64_t row = 0; row < rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            FileEntry* next = run[column];
            run[column] = next->Next;
            if (last != nullptr) last->Next = next;
            last = next;
        }
    }
    last->Next = nullptr;
}
