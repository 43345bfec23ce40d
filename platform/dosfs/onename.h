// The DOS name of one entry, without naming its whole directory (onename.cpp).
#pragma once

#include <string>

namespace dos {

// The DOS name that `hostName` has in `hostDir`, read from the names that
// can bear on it rather than by naming the whole directory: 0, ENOENT when
// it is not there, or the errno that stopped the reading.
int DosNameOfOne(const std::string& hostDir, const std::string& hostName, std::string* dosName);

}  // namespace dos
