// The volume label: the host names labelled file systems in a directory of
// links to their devices; the one whose device holds the directory wins.
#include "platform/dosfs/label.h"

#include <sys/stat.h>

#include <string>

#include "platform/dosfs/disk.h"
#include "platform/dosfs/hostpath.h"
#include "platform/dosfs/names.h"

namespace dos {

namespace {

constexpr std::size_t LabelLength = 11;  // as long as a DOS label can be

// Labels may hold blanks, but never a control byte that could reach the
// screen as a control.
std::string LabelAsDosText(const std::string& label) {
    std::string text = HostNameToCp437(label, nullptr);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
    return text.substr(0, LabelLength);
}

bool LinksToDevice(const std::string& linkPath, dev_t dev) {
    struct stat info;
    return disk::Stat(linkPath.c_str(), &info).Ok() && S_ISBLK(info.st_mode) && info.st_rdev == dev;
}

}  // namespace

std::string DecodeLabelLinkName(std::string_view linkName) {
    std::string decoded;
    for (std::size_t i = 0; i < linkName.size(); ++i) {
        if (linkName[i] == '\\' && i + 3 < linkName.size() && linkName[i + 1] == 'x' &&
            HexDigitValue(linkName[i + 2]) >= 0 && HexDigitValue(linkName[i + 3]) >= 0) {
            decoded += static_cast<char>(HexDigitValue(linkName[i + 2]) * 16 +
                                         HexDigitValue(linkName[i + 3]));
            i += 3;
        } else {
            decoded += linkName[i];
        }
    }
    return decoded;
}

std::string VolumeLabelOf(dev_t dev, const std::string& byLabelDir) {
    host::FdHandle dir;
    if (!disk::OpenDirectory(byLabelDir.c_str(), &dir).Ok()) return "";
    // Two labels for one device should not happen; if it does, the same one
    // is chosen every time. A reading cut short keeps what it found.
    std::string chosen;
    bool found = false;
    (void)disk::ForEachEntry(dir.Get(), [&](const disk::Entry& entry) {
        if (found && entry.name >= chosen) return 0;
        std::string name(entry.name);
        if (LinksToDevice(JoinHostPath(byLabelDir, name), dev)) {
            chosen = name;
            found = true;
        }
        return 0;
    });
    return found ? LabelAsDosText(DecodeLabelLinkName(chosen)) : "";
}

}  // namespace dos
