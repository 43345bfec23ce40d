// The volume label of a host file system (label.cpp).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace dos {

// A /dev/disk/by-label name with its \xHH escapes turned back into bytes.
std::string DecodeLabelLinkName(std::string_view linkName);

// The label of the file system on device `dev`, as looked up in `byLabelDir`
// (up to 11 CP437 characters). Empty when there is none.
std::string VolumeLabelOf(dev_t dev, const std::string& byLabelDir = "/dev/disk/by-label");

}  // namespace dos
