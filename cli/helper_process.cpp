#include "cli/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

extern char** environ;

namespace vovazed::cli {

namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ~Fd() { Close(); }
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

struct Pipe {
    Fd read, write;
};

Pipe MakePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail("pipe", errno);
    return {Fd(fds[0]), Fd(fds[1])};
}

// A helper that ends before reading all its input must not kill this process with SIGPIPE:
// the signal is blocked while the pipes are served and a pending one is taken back after.
class BlockSigpipe {
  public:
    BlockSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~BlockSigpipe() {
        if (!sigismember(&previous_, SIGPIPE)) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
            pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        }
    }

  private:
    sigset_t pipe_;
    sigset_t previous_;
};

}  // namespace

HelperResult RunHelper(const std::filesystem::path& program, const std::string& input) {
    const BlockSigpipe blockSigpipe;
    Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.Get(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) Fail("cannot start " + path, spawned);
    in.read.Close();
    out.write.Close();
    err.write.Close();

    HelperResult result;
    std::size_t written = 0;
    if (input.empty()) in.write.Close();
    std::string pipeError;
    while (out.read.Get() >= 0 || err.read.Get() >= 0) {
        pollfd fds[3] = {
            {in.write.Get(), POLLOUT, 0}, {out.read.Get(), POLLIN, 0}, {err.read.Get(), POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            pipeError = std::string("poll: ") + std::strerror(errno);
            break;
        }
        if (fds[0].revents != 0) {
            const ssize_t n =
                ::write(in.write.Get(), input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // A helper that stops reading has said why on its error output.
            if (n < 0 && errno != EINTR && errno != EAGAIN) in.write.Close();
            if (written == input.size()) in.write.Close();
        }
        for (int i = 1; i < 3; ++i) {
            if (fds[i].revents == 0) continue;
            Fd& fd = i == 1 ? out.read : err.read;
            std::string& target = i == 1 ? result.output : result.errors;
            char buffer[65536];
            const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            if (n > 0)
                target.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                fd.Close();
        }
    }
    in.write.Close();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) Fail("waitpid", errno);
    if (!pipeError.empty()) throw std::runtime_error(pipeError);
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

std::filesystem::path FindHelper(const std::string& name, const std::filesystem::path& fromBinDir) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& candidate : {folder / name, folder / fromBinDir / name})
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal();
    return {};
}

}  // namespace vovazed::cli
