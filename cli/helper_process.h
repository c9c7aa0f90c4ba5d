// Running a helper program of the project: no shell, the input on its standard input, its
// standard output and error collected.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vovazed::cli {

struct HelperResult {
    int exitStatus = -1;  // the exit status, or -1 when a signal ended the helper
    int signal = 0;
    std::string output;
    std::string errors;
};

// What a helper may take: a helper that never ends, or writes without end, must not hold the
// command line for ever nor fill its memory.
struct HelperLimits {
    std::chrono::milliseconds deadline{60000};
    std::size_t maxOutput = std::size_t{128} << 20;
    std::size_t maxErrors = 64 << 10;  // of its error output only the end is kept
};

// Starts `program` without arguments in a process group of its own, writes `input` to it
// and waits for its end; children it leaves behind are ended with it. Throws
// std::runtime_error with the reason when the program cannot be started, its pipes fail, it
// passes a limit (it is ended then), and Interrupted when `cancel` is raised.
HelperResult RunHelper(const std::filesystem::path& program, const std::string& input,
                       const HelperLimits& limits = {}, const std::atomic<bool>* cancel = nullptr);

// Where a helper of the project lies for the running program: beside it (the build tree), or
// in the library folder of the installation, `fromBinDir` relative to the folder of the
// program. Throws std::runtime_error saying why when there is none to run: none installed, or
// one without the permission to run it.
std::filesystem::path FindHelper(const std::string& name, const std::filesystem::path& fromBinDir);

// The same check of a helper named directly.
void CheckHelper(const std::filesystem::path& program);

}  // namespace vovazed::cli
