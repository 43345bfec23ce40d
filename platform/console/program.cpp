// How a program runs and ends: every way out passes the terminal restore.
#include "platform/console/program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/console/console_internal.h"
#include "platform/console/terminal.h"

namespace dos {

void ProgramExit(int status) {
    throw ProgramEnd{status};
}

namespace {

int RunBody(int argc, char** argv, int (*body)(int, char**)) {
    try {
        return body(argc, argv);
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const std::exception& error) {
        console::FlushStdout();
        term::Flush();
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (...) {
        return 1;
    }
}

}  // namespace

int RunProgram(int argc, char** argv, int (*body)(int, char**)) {
    console::StartForRealRun();
    int status = RunBody(argc, argv, body);
    console::FlushStdout();
    term::Flush();
    term::Restore();
    if (const char* dumpPath = std::getenv("KORVALA_SCREEN_DUMP"))
        console::WriteScreenDump(dumpPath);
    return status;
}

}  // namespace dos
