#include "cli/args.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/message_text.h"

namespace vovazed::cli {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec1, ec2;
    const auto pa = std::filesystem::weakly_canonical(a, ec1);
    const auto pb = std::filesystem::weakly_canonical(b, ec2);
    if (ec1 || ec2)
        return std::filesystem::absolute(a).lexically_normal() ==
               std::filesystem::absolute(b).lexically_normal();
    return pa == pb;
}

}  // namespace

std::string ArgumentText(std::string_view argument) {
    return QuotedText(argument);
}

void OnceOnly::Take(const std::string& option) {
    if (!seen_.insert(option).second)
        throw UsageError(option + ": given more than once; give it once");
}

const std::string& FileNameValue(const std::string& option, const std::string& value) {
    if (value.empty()) throw UsageError(option + ": missing file name");
    if (value.starts_with("--"))
        throw UsageError(option + ": missing file name before " + ArgumentText(value) +
                         "; a file name cannot start with \"--\"");
    return value;
}

void RefuseSameFile(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (const NamedFile& input : inputs)
            if (SameFile(outputs[i].path, input.path))
                throw UsageError(outputs[i].option + ": " + ArgumentText(outputs[i].path) +
                                 " is the same file as " + input.option +
                                 "; an output never replaces an input");
        for (std::size_t j = 0; j < i; ++j)
            if (SameFile(outputs[i].path, outputs[j].path))
                throw UsageError(outputs[i].option + ": " + ArgumentText(outputs[i].path) +
                                 " is the same file as " + outputs[j].option +
                                 "; give each output its own file");
    }
}

int FinishOutput(std::ostream& out, std::ostream& err, std::string_view program) {
    errno = 0;
    out.flush();
    if (out) return 0;
    const int error = errno;
    err << program << ": cannot write the standard output";
    if (error != 0) err << ": " << std::strerror(error);
    err << '\n';
    return 1;
}

}  // namespace vovazed::cli
