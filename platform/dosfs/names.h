// Host names and DOS names: UTF-8 to code page 437 and back, the 8.3 test
// and the letter case that DOS names compare in (names.cpp).
#pragma once

#include <string>
#include <string_view>

#include "common/ascii.h"

namespace dos {

// A host name (UTF-8) as code page 437 bytes: characters CP437 lacks, and
// bytes that are not valid UTF-8, become "_". *lossy tells whether any did.
std::string HostNameToCp437(std::string_view hostName, bool* lossy);
// The same into *out, whose storage is reused from name to name.
void HostNameToCp437(std::string_view hostName, std::string* out, bool* lossy);

// Code page 437 text (a typed name) as the UTF-8 of its glyphs.
std::string Cp437ToUtf8(std::string_view cp437);
// A host path fit for a message: its UTF-8 characters as they are, control
// characters as their code page 437 glyphs, any other byte as its glyph too.
std::string ShownHostPath(std::string_view hostPath);
// True when a host name converts to code page 437 as anything but itself.
bool HasBytesBeyondAscii(std::string_view hostName);

// Letters, digits, bytes from 128 up and ! # $ % & ' ( ) - @ ^ _ ` { } ~.
bool IsAllowedDosChar(unsigned char c);

// True when a converted name may stand as its own DOS name: a plain 8.3 name,
// or a short name that begins with "." (the lister keeps those whole).
bool IsKeptDosName(std::string_view cp437);

// Letter case folded the DOS way for host names typed: a..z only.
using ::UpperAscii;
std::string UpperAscii(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Letter case in DOS names: a..z, and the code page 437 letters whose
// capitals it holds (é É, ö Ö, ñ Ñ...). Aliases are made with it, and
// a DOS name typed in either case finds its entry.
char UpperDos(char c);
bool SameDosName(std::string_view a, std::string_view b);

}  // namespace dos
