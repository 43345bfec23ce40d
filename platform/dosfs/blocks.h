// Records kept in blocks that are given back as a search hands them out.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace dos {

// Records kept in blocks, so that a long search can give each block back
// once it has been handed out: the heap then lends the same pages to the
// lister's own list, which grows as the records are handed out.
template <typename Record>
struct Blocks {
    static constexpr std::size_t PerBlock = 1024;
    std::vector<std::unique_ptr<Record[]>> blocks;
    std::size_t count = 0;

    Record& operator[](std::size_t k) { return blocks[k / PerBlock][k % PerBlock]; }
    const Record& operator[](std::size_t k) const { return blocks[k / PerBlock][k % PerBlock]; }
    std::size_t size() const { return count; }
    // Blocks added are left unwritten: whoever resizes writes every record.
    void Resize(std::size_t newCount) {
        std::size_t needed = (newCount + PerBlock - 1) / PerBlock;
        while (blocks.size() > needed) blocks.pop_back();
        while (blocks.size() < needed)
            blocks.push_back(std::make_unique_for_overwrite<Record[]>(PerBlock));
        count = newCount;
    }
    // Records are handed out in order: on reaching record k, the block
    // before it, now handed out, is given back.
    void Passed(std::size_t k) {
        if (k % PerBlock == 0 && k > 0) blocks[k / PerBlock - 1].reset();
    }
};

}  // namespace dos
