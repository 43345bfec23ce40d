// Reading decimal numbers out of text that anyone may have typed or sent: a
// key sequence's parameters, a terminal's answers, an environment variable,
// the tool's prompts. One reader, so that each caller states only its own
// limit and never meets an overflow.
#pragma once

#include <cstddef>
#include <string_view>

constexpr bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// `number` with the digit `c` appended, held at `cap + 1` once past `cap`:
// how far past it a number goes never matters, only that it is too big.
// `number` must itself be at most `cap + 1`.
constexpr long AppendDecimalDigit(long number, char c, long cap) {
    long next = number * 10 + (c - '0');
    return next > cap ? cap + 1 : next;
}

struct DecimalPrefix {
    long value = 0;          // capped as AppendDecimalDigit caps it
    std::size_t digits = 0;  // how many digits lead `text`; 0: no number
};

// The digits that lead `text`, read up to the first other character.
constexpr DecimalPrefix ReadDecimalPrefix(std::string_view text, long cap) {
    DecimalPrefix read;
    while (read.digits < text.size() && IsDecimalDigit(text[read.digits]))
        read.value = AppendDecimalDigit(read.value, text[read.digits++], cap);
    return read;
}
