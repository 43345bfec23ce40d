// Long names beside the list: a table from entry to host name, as the list's
// blocks move only their links when sorted.
#include "lister/longnames.h"

#include <new>
#include <unordered_map>

#include "common/utf8.h"
#include "lister/entrylist.h"

namespace {

// Built on first use: the list itself works before any constructor runs.
std::unordered_map<const FileEntry*, std::string>& Table() {
    static std::unordered_map<const FileEntry*, std::string> table;
    return table;
}

bool IsControl(long codePoint) {
    return codePoint < 0x20 || codePoint == 0x7F;
}

}  // namespace

void KeepLongName(const FileEntry* entry, const char* hostName) {
    try {
        Table().emplace(entry, hostName);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
}

const std::string* LongNameOf(const FileEntry* entry) {
    auto& table = Table();
    if (table.empty()) return nullptr;
    auto found = table.find(entry);
    return found == table.end() ? nullptr : &found->second;
}

void FreeLongNames() {
    Table().clear();
}

std::string PlainLongName(std::string_view hostName) {
    std::string plain;
    plain.reserve(hostName.size());
    for (std::size_t pos = 0; pos < hostName.size();) {
        std::size_t start = pos;
        long codePoint = utf8::Decode(hostName, &pos);
        if (codePoint < 0 || IsControl(codePoint)) {
            plain += '?';
        } else {
            plain.append(hostName.substr(start, pos - start));
        }
    }
    return plain;
}
