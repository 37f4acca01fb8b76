#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

// Runs `work` in a child process that stops, as if frozen, at its first write past `bytes` into
// any file: the kernel's file size limit raises SIGXFSZ there, which the child turns into
// SIGSTOP. Deterministic where a timer would race. The child is killed with SIGKILL, as by
// kill -9, by end() or at the latest when this goes.
class StoppedMidway {
  public:
    StoppedMidway(const std::function<void()>& work, rlim_t bytes) : pid_(fork()) {
        if (pid_ == 0) {
            const rlimit noCore{0, 0}, limit{bytes, bytes};
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, [](int) { raise(SIGSTOP); });
            work();
            _exit(0);
        }
        int status = 0;
        stopped_ = pid_ > 0 && waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
        if (!stopped_) pid_ = -1;  // ended before the limit (and reaped), or never started
    }
    ~StoppedMidway() { end(); }
    StoppedMidway(const StoppedMidway&) = delete;
    StoppedMidway& operator=(const StoppedMidway&) = delete;

    bool stopped() const { return stopped_; }
    void end() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_;
    bool stopped_ = false;
};

// The names in `folder` that begin with `start`.
inline std::set<std::string> namesStarting(const std::string& folder, const std::string& start) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.starts_with(start)) names.insert(name);
    }
    return names;
}
