// The host names shown right of one-column rows, kept beside the list
// (longnames.cpp). Only a one-column listing keeps any: every other one
// pays nothing for them.
#pragma once

#include <string>
#include <string_view>

#include "lister/globals.h"

// Keeps `hostName` as the long name of `entry`. Ends the program with
// "\rOut of Memory\n" and status 1 when no room is left for it.
void KeepLongName(const FileEntry* entry, const char* hostName);

// The long name of `entry`, nullptr when it has none.
const std::string* LongNameOf(const FileEntry* entry);

void FreeLongNames();

// A host name for plain text: UTF-8 as the host has it, but each control
// character and each byte that is not valid UTF-8 a "?", so an entry stays
// one line and no byte acts on a terminal that shows it.
std::string PlainLongName(std::string_view hostName);
