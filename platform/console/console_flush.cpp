// Sending the console's queued output to the terminal before the program
// next waits for a key, for text that must show while work goes on.
#include "platform/console/console.h"
#include "platform/console/terminal.h"

namespace dos {

void FlushConsole() {
    term::Flush();
}

}  // namespace dos
