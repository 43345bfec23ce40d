// An interactive dash in a tmux pane, for what only a shell with job control
// shows: background runs, Ctrl-Z and fg, pipelines that close early, and
// where the prompt lands. dash, unlike bash, never resets the terminal's
// modes behind a job, so `stty -g` at its prompt shows what a program left.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_harness.h"

namespace e2e {

class ShellSession : public ::testing::Test {
  protected:
    void SetUp() override;

    // Starts `dash -i` in `dir` on a pane of the given size; the prompt is
    // "$ ".
    void StartShell(int columns = 80, int rows = 25);
    // Types a command line and Enter.
    void Type(const std::string& line);
    // Types `line`, then a marker command, and waits until the marker file
    // exists: the line has finished (or `millis` passed: false).
    bool RunLine(const std::string& line, int millis = 15000);
    // An empty file in `dir`, its time fixed.
    void MakeFile(const std::string& name, size_t size = 0);
    void MakeFiles(int count);
    std::string Read(const std::string& name) const;
    bool WaitForFile(const std::string& name, int millis = 15000) const;
    // The pane's rows as text, trailing blanks dropped.
    std::vector<std::string> PaneRows() const;

    // The shell works in `dir`: declared after the tree, it stops before
    // its folder goes.
    testkit::TempTree tree;
    std::string dir;
    e2e::Run run;
    int lines = 0;  // RunLine markers so far
};

}  // namespace e2e
