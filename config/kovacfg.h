// The configuration tool's program body.
#pragma once

// Loads the lister's table, draws the screen and runs the menu until the
// user saves and quits (status 0). Failures and the end of input leave
// through dos::ProgramExit.
int KovacfgMain(int argc, char** argv);
