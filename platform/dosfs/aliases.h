// The DOS names of a directory's entries: their own names where those are
// 8.3 names, numbered aliases for the rest (aliases.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs/dir.h"
#include "platform/dosfs/dos_name.h"

namespace dos {

// Where the extension of an alias of `name` starts: its last dot, unless
// only dots and blanks stand before it or nothing after it; npos then.
std::size_t AliasExtensionDot(std::string_view name);

// The DOS names of the entries of one directory, in the order given. The
// names must come sorted by their bytes: aliases are numbered in that order,
// which keeps them the same from run to run.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& sortedHostNames);

// An entry's first DOS name: its own name when that is a real 8.3 name,
// else an empty name holding the pieces its alias will be made of.
// `scratch` is the caller's room for the converted name, reused from name
// to name.
void FirstDosName(const char* hostName, DosName* dosName, std::string* scratch);

// Gives the entries still waiting their numbered aliases. Every name must
// have come from FirstDosName, in the order of the host names' bytes:
// aliases are numbered in that order, which keeps them the same from run
// to run.
void NumberAliases(DosNames* dosNames);

// Gives every entry its DOS name. The entries must be sorted by their host
// names' bytes.
void AssignDosNames(HostDirectory* dir);

}  // namespace dos
