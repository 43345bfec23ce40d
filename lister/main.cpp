#include "lister/kova.h"
#include "platform/program.h"

int main(int argc, char** argv) { return dos::RunProgram(argc, argv, KovaMain); }
