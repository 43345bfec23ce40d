// The DOS form of a host directory (dos_path.cpp).
#pragma once

#include <string>

namespace dos {

// The DOS form of a host directory: "C:\" and the DOS names of its
// components joined by "\".
std::string DosPathOfHostDir(const std::string& hostDir);

}  // namespace dos
