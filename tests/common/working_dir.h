// The working directory changed for as long as a guard lives, for tests of
// what a program finds where a user stands.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace testkit {

// Makes `dir` the working directory, where the tool looks for the lister's
// file as a user's run does, for as long as the guard lives. The one before
// comes back on every way out, a failed assertion included, so that no later
// test runs inside a tree that has been removed. Declared after the TempTree
// it enters, it is undone before the tree goes.
class WorkingDir {
  public:
    explicit WorkingDir(const std::string& dir) : saved_(std::filesystem::current_path()) {
        if (!dir.empty()) std::filesystem::current_path(dir);
    }
    ~WorkingDir() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

  private:
    std::filesystem::path saved_;
};

}  // namespace testkit
