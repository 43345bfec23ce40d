// Room for a directory's host names, mapped from the host chunk by chunk
// (chunks.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace dos {

// Host names end to end, each zero-terminated, in chunks rather than a
// string apiece: a directory may hold millions. A name never straddles two
// chunks, so a chunk can be given back on its own. An offset is the chunk's
// number in its high bits and the place within it in the low ones.
//
// Chunks are mapped from the host on their own rather than taken from the
// heap: given back, a chunk's pages return to the host at once, wherever it
// lay, so the names a search lets go of as it goes never stay in the heap.
struct ChunkUnmap {
    std::size_t size = 0;
    void operator()(char* chunk) const;
};
using NameChunk = std::unique_ptr<char[], ChunkUnmap>;

// `filled`: every page is made at once, as the chunk will be written whole;
// a page touched one by one costs far more. Throws std::bad_alloc when the
// host has no room.
NameChunk MapChunk(std::size_t size, bool filled);

struct NameChunks {
    static constexpr unsigned PlaceBits = 18;
    static constexpr std::size_t ChunkSize = std::size_t{1} << PlaceBits;
    static constexpr std::uint32_t PlaceMask = ChunkSize - 1;
    std::vector<NameChunk> chunks;
    std::size_t lastSize = 0;  // room in the last chunk
    std::size_t lastUsed = 0;  // bytes written in it
};

}  // namespace dos
