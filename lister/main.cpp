// The kova program: its body run with the terminal restored however it ends.
#include "lister/kova.h"
#include "platform/console/program.h"

int main(int argc, char** argv) {
    return dos::RunProgram(argc, argv, KovaMain);
}
