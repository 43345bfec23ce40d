// The switches that run the console with no terminal, for tests.
#include "platform/console/console_internal.h"
#include "platform/console/screen_model.h"
#include "platform/console/terminal.h"

namespace screen {

void StartForTest(int rows, bool stdoutIsScreen) {
    term::SetMode(term::Mode::Test);
    ModelReset(rows, 1, 1);
    console::ResetStdout(stdoutIsScreen);
    console::ResetKeyboard();
}

void ScriptKeys(const std::string& bytes) {
    console::SetKeyScript(bytes);
}

std::string TakeStdout() {
    return console::TakeCapturedStdout();
}

int SleptSeconds() {
    return console::SleptTotal();
}

}  // namespace screen
