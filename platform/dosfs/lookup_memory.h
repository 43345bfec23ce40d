// What lookups found, remembered for the rest of a run (lookup_memory.cpp).
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The host name that a read of `dir` found for `typed`, while the host
// still has it.
bool RecallHostName(const std::string& dir, std::string_view typed, std::string* hostName);
void RememberHostName(const std::string& dir, std::string_view typed, const std::string& hostName);

// The DOS name that `hostName` was given in `dir`.
bool RecallDosName(const std::string& dir, const std::string& hostName, std::string* dosName);
void RememberDosName(const std::string& dir, const std::string& hostName,
                     const std::string& dosName);

// Forgets everything: a new run of lookups starts.
void ForgetLookups();

}  // namespace dos
