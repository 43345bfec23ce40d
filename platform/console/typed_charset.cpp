// Converts typed bytes through iconv. Only reads that hold a byte above 127
// pay for it: every character set a locale uses has ASCII as it is.
#include "platform/console/typed_charset.h"

#include <iconv.h>

#include <cerrno>

namespace typed {

namespace {

bool AllAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A character may need several output bytes; four per input byte is the
// most UTF-8 takes, whatever the set.
constexpr size_t OutputPerByte = 4;

}  // namespace

std::string ToUtf8(std::string_view bytes, const char* charset) {
    if (AllAscii(bytes)) return std::string(bytes);
    std::string out;
    iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        // A set iconv does not know: its characters cannot be told.
        for (char c : bytes)
            if (static_cast<unsigned char>(c) < 0x80) out += c;
        return out;
    }
    out.resize(bytes.size() * OutputPerByte);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* next = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &next, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ) break;  // cut off at the end (EINVAL): the rest is dropped
        ++in;                        // no character of the set: dropped
        --inLeft;
    }
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace typed
