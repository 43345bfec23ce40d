// The DOS form of a host directory, as getcwd gives it: each component's DOS
// name in its own directory.
#include "platform/dosfs/dos_path.h"

#include "platform/dosfs/aliases.h"
#include "platform/dosfs/hostpath.h"
#include "platform/dosfs/lookup_memory.h"
#include "platform/dosfs/names.h"
#include "platform/dosfs/onename.h"
#include "platform/dosfs/path_text.h"

namespace dos {

namespace {

// The DOS name of one component of a host path, as its directory gives it;
// remembered both ways, so that the path given out leads back to it.
std::string DosNameInDirectory(const std::string& parentDir, const std::string& hostName) {
    std::string dosName;
    if (!RecallDosName(parentDir, hostName, &dosName) &&
        DosNameOfOne(parentDir, hostName, &dosName) != 0) {
        // Gone from its directory meanwhile: named as if it stood alone.
        return DosNamesFor({hostName}).front();
    }
    RememberDosName(parentDir, hostName, dosName);
    // An alias leads back to its entry without reading the directory again.
    // A name kept as it is is found by its own text; remembered by its
    // upper-cased form it would outweigh the name that reading the
    // directory picks (aBc for ABC, where Abc is there too).
    if (dosName != HostNameToCp437(hostName, nullptr))
        RememberHostName(parentDir, dosName, hostName);
    return dosName;
}

}  // namespace

std::string DosPathOfHostDir(const std::string& hostDir) {
    std::string dosPath = "C:\\";
    std::string parent = "/";
    bool first = true;
    for (const std::string& part : SplitComponents(hostDir, IsHostSeparator)) {
        if (!first) dosPath += '\\';
        dosPath += DosNameInDirectory(parent, part);
        parent = JoinHostPath(parent, part);
        first = false;
    }
    return dosPath;
}

}  // namespace dos
