// Drives tmux through its command line; each run has its own server socket
// so that parallel tests never meet.
#include "tests/e2e/tmux_harness.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace e2e {

namespace {

// Interval between the checks of PollUntil.
constexpr int PollMillis = 50;

// -L gives each run its own server socket and -f /dev/null keeps any user configuration out; the
// trailing space lets a subcommand follow directly.
std::string Tmux(const Run& run) {
    return "tmux -L " + ShellQuote(run.socket) + " -f /dev/null ";
}

// Collects the command's whole standard output; returns an empty string when popen cannot start
// it.
std::string Output(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// True only when the command exits with status 0; its output is thrown away.
bool Quiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Polls `done` until it holds or `millis` have passed.
template <typename Check>
bool PollUntil(int millis, Check done) {
    // A steady clock, so a change of the wall clock does not move the deadline; `done` is checked
    // at least once even when millis is 0.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMillis));
    }
}

// The pane is cleared first, so that it starts as blank as the model does;
// the trailing sleep keeps the pane (and what the program left) visible
// until the Run stops the server, and ends a server whose test process was
// killed before it could.
std::string PaneCommand(const Run& run, const Options& options) {
    std::string program;
    for (const std::string& word : options.command) program += ShellQuote(word) + " ";
    // The status goes to a .tmp file first and is renamed into place only after echo succeeded, so
    // WaitForExit never reads a half-written number.
    return "printf '\\033[H\\033[2J'; " + program + "; echo $? > " +
           ShellQuote(run.statusFile + ".tmp") + " && mv " + ShellQuote(run.statusFile + ".tmp") +
           " " + ShellQuote(run.statusFile) + "; exec sleep 120";
}

// Byte count of a UTF-8 sequence from its lead byte; a stray continuation byte (0x80..0xBF) counts
// as one, so the scan always moves on.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The colours and flags that SGR sequences have set so far; AttributeForAnsi turns them into a DOS
// attribute.
struct SgrState {
    int fg = -1;  // ANSI colour 0..15, -1 the default
    int bg = -1;
    bool blink = false;
    bool bold = false;
};

// An empty parameter string or an empty field counts as 0, so "\x1b[m" resets everything. For
// "38;5;9" the foreground becomes 9 and the two extra numbers are skipped; a 256-colour index of
// 16 or more falls back to the default colour.
void ApplySgr(const std::string& parameters, SgrState& state) {
    std::vector<int> numbers;
    std::stringstream in(parameters);
    std::string part;
    while (std::getline(in, part, ';'))
        numbers.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    if (numbers.empty()) numbers.push_back(0);
    for (size_t i = 0; i < numbers.size(); ++i) {
        int n = numbers[i];
        if (n == 0)
            state = SgrState{};
        else if (n == 1)
            state.bold = true;
        else if (n == 22)
            state.bold = false;
        else if (n == 5)
            state.blink = true;
        else if (n == 25)
            state.blink = false;
        else if (n >= 30 && n <= 37)
            state.fg = n - 30;
        else if (n == 39)
            state.fg = -1;
        else if (n >= 40 && n <= 47)
            state.bg = n - 40;
        else if (n == 49)
            state.bg = -1;
        else if (n >= 90 && n <= 97)
            state.fg = n - 90 + 8;
        else if (n >= 100 && n <= 107)
            state.bg = n - 100 + 8;
        else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
            (n == 38 ? state.fg : state.bg) = numbers[i + 2] < 16 ? numbers[i + 2] : -1;
            i += 2;
        }
    }
}

// One line of capture-pane -e output into cells; the SGR state runs on
// from line to line as tmux writes it.
void ParsePaneLine(const std::string& line, std::vector<Cell>& row, SgrState& state) {
    // Counts glyphs, not bytes, so a multi-byte character takes one cell.
    size_t col = 0;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
            // Looks for the letter that ends the CSI sequence; only 'm' changes the state, the
            // other letters are skipped. With no final letter the rest of the line is dropped.
            size_t end = line.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
            if (end == std::string::npos) break;
            if (line[end] == 'm') ApplySgr(line.substr(i + 2, end - i - 2), state);
            i = end + 1;
            continue;
        }
        size_t length = Utf8Length(static_cast<unsigned char>(line[i]));
        // Glyphs past the row's width are dropped; cells never written keep the " " and attribute
        // -1 set by CapturePane.
        if (col < row.size())
            row[col] = Cell{line.substr(i, length),
                            AttributeForAnsi(state.fg, state.bg, state.blink, state.bold)};
        ++col;
        i += length;
    }
}

// A no-break space counts as blank as well.
bool IsBlank(const std::string& glyph) {
    return glyph == " " || glyph == "\u00a0";
}

std::string Describe(const Cell& cell) {
    char attr[16];
    std::snprintf(attr, sizeof attr, cell.attr < 0 ? "??" : "%02x", cell.attr);
    return "'" + cell.glyph + "' attr " + attr;
}

// When the pane's attribute is unknown, both cells only need to be blank. Two blanks are compared
// by the background bits 0x70 alone, ignoring foreground and blink. All other cells must match
// glyph and attribute exactly. x and y count from 0, but the message counts from 1.
std::string CellDifference(const Screen& pane, const Screen& model, int x, int y) {
    const Cell& seen = pane.cells[y][x];
    const Cell& want = model.cells[y][x];
    bool same;
    if (seen.attr < 0)
        same = IsBlank(want.glyph) && IsBlank(seen.glyph);
    else if (IsBlank(want.glyph) && IsBlank(seen.glyph))
        same = (seen.attr & 0x70) == (want.attr & 0x70);
    else
        same = seen.glyph == want.glyph && seen.attr == want.attr;
    if (same) return "";
    return "cell (" + std::to_string(x + 1) + "," + std::to_string(y + 1) + "): pane " +
           Describe(seen) + ", model " + Describe(want);
}

// Splits a line into glyphs by the lead byte of each one, so every UTF-8 character becomes one
// entry.
std::vector<std::string> SplitGlyphs(const std::string& line) {
    std::vector<std::string> glyphs;
    for (size_t i = 0; i < line.size();) {
        size_t length = Utf8Length(static_cast<unsigned char>(line[i]));
        glyphs.push_back(line.substr(i, length));
        i += length;
    }
    return glyphs;
}

}  // namespace

// Each single quote closes the quoting, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

int AttributeForAnsi(int fgAnsi, int bgAnsi, bool blink, bool bold) {
    // ANSI numbers red as 1 and blue as 4, DOS the other way round. ANSI 1 maps to DOS 4, so a red
    // foreground on the default background gives attribute 0x04.
    static const int DosForAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // Bold brightens only the default foreground (7 becomes 15); bright ANSI colours 8..15 add the
    // DOS intensity bit 8.
    int fg = fgAnsi < 0 ? (bold ? 15 : 7) : DosForAnsi[fgAnsi & 7] + (fgAnsi >= 8 ? 8 : 0);
    // The background keeps only the low three bits, so a bright background maps to its dark DOS
    // colour.
    int bg = bgAnsi < 0 ? 0 : DosForAnsi[bgAnsi & 7];
    return fg | (bg << 4) | (blink ? 0x80 : 0);
}

bool TmuxAvailable() {
    return Quiet("command -v tmux");
}

Run Start(const Options& options) {
    // With the process id, the counter makes each socket name unique among runs of this process
    // and parallel test processes.
    static int counter = 0;
    Run run;
    // When the temporary tree could not be made, the socket stays empty and callers treat the run
    // as not started.
    if (run.files.root.empty()) return run;
    run.statusFile = run.files.Path("status");
    run.dumpFile = run.files.Path("screen.dump");
    run.socket = "korvala-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    std::string command = Tmux(run) + "new-session -d -x " + std::to_string(options.columns) +
                          " -y " + std::to_string(options.rows);
    if (!options.cwd.empty()) command += " -c " + ShellQuote(options.cwd);
    // Tells the program where to write its screen model, which CompareWithDump reads back.
    command += " -e " + ShellQuote("KORVALA_SCREEN_DUMP=" + run.dumpFile);
    for (const auto& [name, value] : options.env)
        command += " -e " + ShellQuote(name + "=" + value);
    // The whole pane script goes to tmux as one quoted argument.
    command += " " + ShellQuote(PaneCommand(run, options));
    // An empty socket marks the failure and makes Stop skip kill-server.
    if (!Quiet(command)) run.socket.clear();
    return run;
}

void SendKeys(const Run& run, const std::vector<std::string>& keys) {
    std::string command = Tmux(run) + "send-keys";
    // Each key is its own argument, so tmux reads names such as "Down" or "C-z" as keys.
    for (const std::string& key : keys) command += " " + ShellQuote(key);
    Quiet(command);
}

void SendText(const Run& run, const std::string& text) {
    // -l sends the text literally, so words like "Enter" are typed letter by letter.
    Quiet(Tmux(run) + "send-keys -l " + ShellQuote(text));
}

bool WaitForText(const Run& run, const std::string& text, int millis) {
    return PollUntil(millis, [&] {
        // A plain capture without escape sequences, so the search runs on text alone.
        return Output(Tmux(run) + "capture-pane -p 2>/dev/null").find(text) != std::string::npos;
    });
}

bool WaitForExit(Run& run, int millis) {
    return PollUntil(millis, [&] {
        std::ifstream in(run.statusFile);
        // The status file appears only once it is complete, so any readable integer means the
        // program ended; it is stored in run.status.
        return static_cast<bool>(in >> run.status);
    });
}

Screen CapturePane(const Run& run) {
    Screen screen;
    // tmux reports the cursor from 0; the two increments below make it count from 1 like Screen.
    std::istringstream size(Output(Tmux(run) + "display-message -p '#{pane_width} #{pane_height} "
                                               "#{cursor_x} #{cursor_y} #{cursor_flag}'"));
    // If the query gives nothing, the cursor counts as visible.
    int visible = 1;
    size >> screen.columns >> screen.rows >> screen.cursorX >> screen.cursorY >> visible;
    ++screen.cursorX;
    ++screen.cursorY;
    screen.cursorVisible = visible != 0;
    // Every cell starts as a blank with attribute -1, which CellDifference treats as unknown.
    screen.cells.assign(screen.rows, std::vector<Cell>(screen.columns, Cell{" ", -1}));
    // -e keeps the SGR sequences that ParsePaneLine needs for colours.
    std::istringstream lines(Output(Tmux(run) + "capture-pane -p -e -N"));
    std::string line;
    SgrState state;
    for (int y = 0; y < screen.rows && std::getline(lines, line); ++y)
        ParsePaneLine(line, screen.cells[y], state);
    return screen;
}

std::string CapturePaneSgr(const Run& run) {
    return Output(Tmux(run) + "capture-pane -p -e");
}

bool ReadScreenDump(const std::string& path, Screen& screen) {
    std::ifstream in(path);
    std::string magic;
    // The header is the word "korvala-screen", then the columns and the rows.
    if (!(in >> magic >> screen.columns >> screen.rows) || magic != "korvala-screen") return false;
    std::string line;
    // Consumes the rest of the header line before the glyph rows.
    std::getline(in, line);
    screen.cells.assign(screen.rows, std::vector<Cell>(screen.columns));
    for (int y = 0; y < screen.rows; ++y) {
        if (!std::getline(in, line)) return false;
        std::vector<std::string> glyphs = SplitGlyphs(line);
        // Each glyph row must hold exactly `columns` glyphs; any mismatch fails the read, leaving
        // `screen` partly filled.
        if (static_cast<int>(glyphs.size()) != screen.columns) return false;
        for (int x = 0; x < screen.columns; ++x) screen.cells[y][x].glyph = glyphs[x];
    }
    for (int y = 0; y < screen.rows; ++y) {
        // Each attribute row holds two hex digits per cell.
        if (!std::getline(in, line) || static_cast<int>(line.size()) != 2 * screen.columns)
            return false;
        for (int x = 0; x < screen.columns; ++x)
            screen.cells[y][x].attr = std::stoi(line.substr(2 * x, 2), nullptr, 16);
    }
    int visible = 1;
    if (!(in >> screen.cursorX >> screen.cursorY >> visible)) return false;
    screen.cursorVisible = visible != 0;
    return true;
}

// The model as a terminal of the pane's size shows it: each row cut at the
// pane's width (blank beyond column 80 on a wider one), the bottom rows on a
// shorter one, blank rows below it on a taller one; the cursor as near as
// the pane allows, unless its row is hidden.
std::string FirstDifference(const Screen& pane, const Screen& model) {
    // On a shorter pane the top model rows scroll out of sight: for a 25-row model on a 15-row
    // pane, hidden is 10 and pane row 0 shows model row 10.
    int hidden = std::max(model.rows - pane.rows, 0);
    int columns = std::min(pane.columns, model.columns);
    Screen shown = pane;
    for (int y = 0; y < pane.rows; ++y)
        for (int x = 0; x < pane.columns; ++x) {
            bool inModel = y + hidden < model.rows && x < columns;
            // Cells outside the model are expected to be blank with attribute 7.
            shown.cells[y][x] = inModel ? model.cells[y + hidden][x] : Cell{" ", 7};
        }
    for (int y = 0; y < pane.rows; ++y)
        for (int x = 0; x < pane.columns; ++x) {
            std::string difference = CellDifference(pane, shown, x, y);
            if (!difference.empty()) return difference;
        }
    int cursorX = std::min(model.cursorX, pane.columns);
    // In the example above, a model cursor on row 25 is expected on pane row 15; a result below 1
    // means its row is hidden and the cursor is not checked.
    int cursorY = model.cursorY - hidden;
    if (cursorY >= 1 && (pane.cursorX != cursorX || pane.cursorY != cursorY))
        return "cursor: pane (" + std::to_string(pane.cursorX) + "," +
               std::to_string(pane.cursorY) + "), model (" + std::to_string(cursorX) + "," +
               std::to_string(cursorY) + ")";
    return "";
}

void ResizePane(const Run& run, int columns, int rows) {
    // tmux resizes the window, and with it the pane, so the program receives SIGWINCH.
    Quiet(Tmux(run) + "resize-window -x " + std::to_string(columns) + " -y " +
          std::to_string(rows));
}

std::string CompareWithDump(const Run& run) {
    Screen model;
    // Without a readable dump there is nothing to compare, and the message names the path.
    if (!ReadScreenDump(run.dumpFile, model)) return "no readable screen dump at " + run.dumpFile;
    return FirstDifference(CapturePane(run), model);
}

Run::Run(Run&& other) noexcept
    : socket(std::move(other.socket)),
      files(std::move(other.files)),
      statusFile(std::move(other.statusFile)),
      dumpFile(std::move(other.dumpFile)),
      status(other.status) {
    // The moved-from Run loses its socket, so its destructor does not kill the server that now
    // belongs to this one.
    other.socket.clear();
}

Run& Run::operator=(Run&& other) noexcept {
    if (this != &other) {
        // The server this Run held is stopped before it takes over the other's.
        Stop(*this);
        socket = std::move(other.socket);
        files = std::move(other.files);
        statusFile = std::move(other.statusFile);
        dumpFile = std::move(other.dumpFile);
        status = other.status;
        other.socket.clear();
    }
    return *this;
}

Run::~Run() {
    Stop(*this);
}

void Stop(Run& run) {
    // Skipped when the socket is empty: Start failed, or the server was stopped or moved away.
    if (!run.socket.empty()) Quiet(Tmux(run) + "kill-server");
    run.files.Remove();
    run.socket.clear();
}

// With no history, capture-pane's range would fall back onto the screen.
std::string CaptureHistory(const Run& run) {
    // Returns "" when there are no rows above the screen. Otherwise -S - starts at the oldest
    // history line and -E -1 ends on the line just above the visible screen.
    if (std::atoi(Output(Tmux(run) + "display -p '#{history_size}'").c_str()) <= 0) return "";
    return Output(Tmux(run) + "capture-pane -p -S - -E -1 2>/dev/null");
}

}  // namespace e2e
