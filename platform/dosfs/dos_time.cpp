// Host times as DOS packed date and time words.
#include "platform/dosfs/dos_time.h"

#include <cstdint>
#include <ctime>

namespace dos {

namespace {

constexpr int FirstYear = 1980;  // DOS dates count from here
constexpr int LastYear = 2107;   // the last year 7 bits can hold

std::uint16_t PackDate(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - FirstYear) << 9) | (month << 5) | day);
}

std::uint16_t PackTime(int hour, int minute, int second) {
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

}  // namespace

void PackDosTime(std::time_t t, std::uint16_t* date, std::uint16_t* time) {
    std::tm local{};
    bool known = localtime_r(&t, &local) != nullptr;
    if ((known && local.tm_year + 1900 < FirstYear) || (!known && t < 0)) {
        *date = PackDate(FirstYear, 1, 1);
        *time = PackTime(0, 0, 0);
        return;
    }
    if (!known || local.tm_year + 1900 > LastYear) {
        *date = PackDate(LastYear, 12, 31);
        *time = PackTime(23, 59, 58);
        return;
    }
    // A leap second shows as :58, the last time DOS can hold in the minute.
    int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    *date = PackDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    *time = PackTime(local.tm_hour, local.tm_min, second);
}

}  // namespace dos
