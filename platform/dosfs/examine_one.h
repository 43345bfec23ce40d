// Examining one entry: what stat tells of it, as its DOS record gives it
// (examine_one.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace dos {

// What stat tells of an entry, as its DOS record gives it. Packed: a
// search holds one per entry, and padding would be a fifth of it.
struct __attribute__((packed)) Examined {
    std::int64_t size;  // 0 for a directory
    std::uint16_t time;
    std::uint16_t date;
    unsigned char attrib;
};

// The local times of the seconds last packed, each in the slot its second
// falls in, so that files made together cost one conversion a second in
// whatever order they are examined: the host's conversion takes a lock that
// the examining threads would otherwise queue on. One per examiner, so
// threads need no lock of their own.
struct PackedTime {
    bool known;
    std::time_t t;
    std::uint16_t date;
    std::uint16_t time;
};
struct PackedTimes {
    static constexpr std::size_t Slots = 64;
    PackedTime slot[Slots];
};

// One entry of the directory open as `dirFd`. One that cannot be examined
// is described from its name and d_type, with the earliest DOS date.
Examined ExamineOne(int dirFd, unsigned char dirType, const char* hostName, PackedTimes* times);

}  // namespace dos
