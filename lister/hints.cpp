// Shell habits meet DOS conventions here: "-l" is a file pattern, "/ect" is
// /e and "*.txt" unquoted is the shell's list of names. None of that changes
// what the program does; a line on standard error says what happened. The
// user's bytes in it pass the host messages' filter, so none acts on the
// terminal.
#include "lister/hints.h"

#include <cstring>
#include <string>

#include "platform/console/program.h"

namespace {

const char* LastPathArgument = nullptr;
int PathArguments = 0;

}  // namespace

void ForgetPathArguments() {
    LastPathArgument = nullptr;
    PathArguments = 0;
}

void NotePathArgument(const char* argument) {
    LastPathArgument = argument;
    ++PathArguments;
}

void HintOptionTail(const char* argument) {
    std::size_t letter = argument[1] == '-' ? 2 : 1;
    if (std::strlen(argument) < letter + 3) return;
    std::string option(argument, letter + 1);
    dos::HostMessage("\"%s\" was read as the option %s: an option is one letter after \"/\"",
                     argument, option.c_str());
}

void HintSeveralPaths() {
    if (PathArguments < 2) return;
    dos::HostMessage(
        "%d paths were given and only the last, \"%s\", is listed; quote a wildcard ('*.txt') "
        "so that kova expands it",
        PathArguments, LastPathArgument);
}

void HintDashArgument() {
    if (LastPathArgument == nullptr || LastPathArgument[0] != '-') return;
    dos::HostMessage("\"%s\" found nothing: options begin with \"/\" (kova /h lists them)",
                     LastPathArgument);
}
