// Runs one of the build's own executables through the shell and collects its output, for the
// tests that check what a player or a script sees of the real program.
//
// Every run has folders of its own: HOME and the XDG folders point into a fresh temporary
// folder, and so does the picture cache unless the test names one (a warm start on purpose).
// So no run writes into the player's real ~/.cache/cattery or ~/.local/share/cattery, and none
// starts warm or cold by accident of the runs before it.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;
};

enum class ProgramStderr { Drop, Keep };

// A temporary home for one run of a program, deleted with it.
class ProgramFolders {
public:
    // `cache`: the picture cache to use; empty, one inside this folder (a cold start).
    explicit ProgramFolders(std::string cache = "") {
        std::string pattern = (std::filesystem::temp_directory_path() / "cattery-run-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
        cache_ = cache.empty() ? root_ + "/cache/cattery" : std::move(cache);
    }
    ~ProgramFolders() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    ProgramFolders(const ProgramFolders&) = delete;
    ProgramFolders& operator=(const ProgramFolders&) = delete;

    bool made() const { return !root_.empty(); }
    const std::string& root() const { return root_; }

    // The variables a run gets, on top of the test's own environment.
    std::vector<std::pair<std::string, std::string>> Environment() const {
        return {{"HOME", root_ + "/home"},
                {"XDG_CACHE_HOME", root_ + "/cache"},
                {"XDG_DATA_HOME", root_ + "/data"},
                {"XDG_CONFIG_HOME", root_ + "/config"},
                {"XDG_STATE_HOME", root_ + "/state"},
                {"CATTERY_CACHE_DIR", cache_}};
    }
    // For a forked child, before it execs the program.
    void Enter() const {
        for (const auto& [name, value] : Environment()) ::setenv(name.c_str(), value.c_str(), 1);
    }
    // The same as shell assignments in front of a command.
    std::string ShellPrefix() const {
        std::string out;
        for (const auto& [name, value] : Environment()) out += name + "=" + Quoted(value) + " ";
        return out;
    }

private:
    static std::string Quoted(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    std::string root_;
    std::string cache_;
};

inline ProgramRun RunProgram(const std::string& program, const std::string& args,
                             ProgramStderr err = ProgramStderr::Drop, const std::string& cache = "") {
    ProgramRun r;
    const ProgramFolders folders(cache);
    if (!folders.made()) return r;
    const std::string cmd = folders.ShellPrefix() + std::string(CATTERY_BINARY_DIR) + "/" + program + " " + args +
                            (err == ProgramStderr::Keep ? " 2>&1" : " 2>/dev/null");
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
