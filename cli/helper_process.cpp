/*
 * Finds a helper program and runs it as a child process, feeding its standard input and collecting
 * its two output streams. RunHelper makes three pipes, spawns the child in its own process group
 * and serves the pipes from one poll loop that also watches the cancel flag, the deadline and the
 * child's end. Paths that give up inside the loop kill the group first and reap the child second,
 * then throw. FindHelper and CheckHelper share WhyNotRunnable, whose text explains a refusal.
 */
#include "cli/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "cli/interrupt.h"
#include "model/message_text.h"

extern char** environ;

namespace vovazed::cli {

namespace {

// Takes the error number as an argument because posix_spawn returns its error instead of setting
// errno.
[[noreturn]] void Fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + SystemErrorText(error));
}

// Sole owner of a descriptor, -1 meaning none. Declaring the moves removes copying, so a
// descriptor is closed by one owner only, and Close may be repeated.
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
    // Close-on-exec keeps the original pipe ends out of the helper; the dup2 copies on 0, 1 and 2
    // lose the flag and survive. Otherwise the helper would hold the write end of its own input
    // and never see its end.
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
        // If the caller already had SIGPIPE blocked, both the mask and a pending signal are left
        // as they are. Otherwise the pending one is taken with a zero timeout before unblocking,
        // since unblocking first would deliver it.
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

namespace {

// Ends the helper's whole process group (children holding its pipes included).
void EndGroup(pid_t pid) {
    ::kill(-pid, SIGKILL);
}

// Waits until the child has ended, retrying when a signal breaks the wait. Afterwards the pid may
// be reused, so EndGroup must not follow it.
int Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) break;
    return status;
}

// Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2 s, and 60000 ms stays 60 s.
std::string Seconds(std::chrono::milliseconds time) {
    return std::to_string((time.count() + 999) / 1000) + " s";
}

}  // namespace

HelperResult RunHelper(const std::filesystem::path& program, const std::string& input,
                       const HelperLimits& limits, const std::atomic<bool>* cancel) {
    const BlockSigpipe blockSigpipe;
    Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.Get(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, as SIGXFSZ is in main, and the mask is inherited
    // too, with SIGPIPE blocked just above. The helper therefore gets default actions and an empty
    // mask.
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGXFSZ})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Zero makes the child leader of a new group whose id is its pid, which EndGroup relies on.
    // Ctrl+C at the terminal then does not reach the helper directly; the cancel flag ends it.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) Fail("cannot start " + path, spawned);
    // The parent must drop the helper's ends: while it held a write end itself, reading the
    // outputs would never report their end.
    in.read.Close();
    out.write.Close();
    err.write.Close();

    const auto deadline = std::chrono::steady_clock::now() + limits.deadline;
    const auto fail = [&](const std::string& reason) {
        EndGroup(pid);
        Reap(pid);
        throw std::runtime_error(reason);
    };
    HelperResult result;
    std::size_t written = 0;
    // With nothing to send, the helper sees the end of its input at once.
    if (input.empty()) in.write.Close();
    bool exited = false;
    while (out.read.Get() >= 0 || err.read.Get() >= 0) {
        const auto now = std::chrono::steady_clock::now();
        if (cancel != nullptr && cancel->load()) {
            EndGroup(pid);
            Reap(pid);
            throw Interrupted();
        }
        if (now >= deadline)
            fail("it did not finish within " + Seconds(limits.deadline) + " and was ended");
        // At most 100 ms pass in one poll, so the flag and the child's end are looked at
        // regularly. The extra millisecond makes up for truncation: 0.4 ms left becomes 0 + 1
        // rather than a zero timeout that spins.
        const auto wait = std::min<std::chrono::milliseconds>(
            std::chrono::milliseconds(100),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                std::chrono::milliseconds(1));
        // A closed Fd holds -1, which poll skips with revents 0, so finished streams need no
        // special case.
        pollfd fds[3] = {
            {in.write.Get(), POLLOUT, 0}, {out.read.Get(), POLLIN, 0}, {err.read.Get(), POLLIN, 0}};
        if (::poll(fds, 3, static_cast<int>(wait.count())) < 0) {
            if (errno == EINTR) continue;
            fail("poll: " + SystemErrorText(errno));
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
            // A hang-up also sets revents, so the remaining data is read before a read of 0 closes
            // the stream.
            if (fds[i].revents == 0) continue;
            Fd& fd = i == 1 ? out.read : err.read;
            std::string& target = i == 1 ? result.output : result.errors;
            char buffer[65536];
            const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            if (n > 0) {
                target.append(buffer, static_cast<std::size_t>(n));
                if (i == 1 && target.size() > limits.maxOutput)
                    fail("it wrote more than " + std::to_string(limits.maxOutput >> 20) +
                         " MiB and was ended");
                // Too much error output is no failure: the oldest bytes are dropped, as the final
                // message matters most.
                if (i == 2 && target.size() > limits.maxErrors)
                    target.erase(0, target.size() - limits.maxErrors);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                fd.Close();
            }
        }
        // Once the helper itself has ended, whatever it left running may hold its pipes open.
        if (!exited) {
            // WNOWAIT leaves the ended child unreaped, so its pid still names the group for
            // EndGroup and Reap can fetch the status later. With WNOHANG the call also succeeds
            // when nothing has ended, leaving si_pid 0, hence the comparison.
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid) {
                exited = true;
                EndGroup(pid);
            }
        }
    }
    in.write.Close();
    const int status = Reap(pid);
    // Only one of the two applies: a helper killed by signal 9 leaves exitStatus at -1 and sets
    // signal to 9.
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

namespace {

// Why a program cannot be run; empty when it can.
std::string WhyNotRunnable(const std::filesystem::path& program) {
    struct stat st {};
    // FindHelper compares against this exact text, so change both together.
    if (::stat(program.c_str(), &st) != 0) return "does not exist";
    if (!S_ISREG(st.st_mode)) return "is not a program file";
    if (::access(program.c_str(), X_OK) != 0)
        return "may not be run (it lacks the permission to execute)";
    return {};
}

}  // namespace

void CheckHelper(const std::filesystem::path& program) {
    const std::string why = WhyNotRunnable(program);
    if (!why.empty())
        throw std::runtime_error("the PDF helper " + PathText(program.string()) + " " + why);
}

std::filesystem::path FindHelper(const std::string& name, const std::filesystem::path& fromBinDir) {
    std::error_code error;
    // The link names the running executable whatever the working directory or argv[0].
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error("the helper " + name + " cannot be found: " + error.message());
    const std::filesystem::path folder = self.parent_path();
    std::filesystem::path present;
    // The copy beside the program wins over the installed one. With a program in /usr/bin and
    // fromBinDir ../lib/x, the second candidate normalizes to /usr/lib/x/name.
    for (const std::filesystem::path& candidate : {folder / name, folder / fromBinDir / name}) {
        const std::string why = WhyNotRunnable(candidate);
        if (why.empty()) return candidate.lexically_normal();
        if (why != "does not exist" && present.empty()) present = candidate.lexically_normal();
    }
    // Throws with the reason for the first candidate that exists but cannot run, which says more
    // than "not installed".
    if (!present.empty()) CheckHelper(present);
    throw std::runtime_error("the helper " + name + " is not installed beside the program");
}

}  // namespace vovazed::cli
