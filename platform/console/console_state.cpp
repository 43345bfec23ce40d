// The one console object. Constructed before main, so a restore run at exit
// (registered later) still finds it whole.
#include "platform/console/console_state.h"

namespace console {

Console TheConsole;

}  // namespace console
