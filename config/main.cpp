// The configuration tool's entry point.
#include "config/kovacfg.h"
#include "platform/console/program.h"

int main(int argc, char** argv) {
    return dos::RunProgram(argc, argv, KovacfgMain, dos::ScreenUse::FullScreen);
}
