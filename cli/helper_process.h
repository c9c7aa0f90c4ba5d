// Running a helper program of the project: no shell, the input on its standard input, its
// standard output and error collected.
#pragma once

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

// Starts `program` without arguments, writes `input` to it and waits for its end. Throws
// std::runtime_error when the program cannot be started or its pipes fail.
HelperResult RunHelper(const std::filesystem::path& program, const std::string& input);

// Where a helper of the project lies for the running program: beside it (the build tree), or
// in the library folder of the installation, `fromBinDir` relative to the folder of the
// program. Empty when neither exists.
std::filesystem::path FindHelper(const std::string& name, const std::filesystem::path& fromBinDir);

}  // namespace vovazed::cli
