#pragma once
// An X display for the GL tests and the render benchmark. With DISPLAY set, that display is
// used. Without one, Xvfb is started on a display number it picks itself (-displayfd, so tests
// running side by side never race for a number) and stopped when the process ends.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace render_test {

// SDL would connect to the desktop's session bus (input methods, screensaver). The tests need none
// of it, and libdbus keeps memory from that connection past exit, which reads as a leak.
inline void KeepSdlOffTheSessionBus() { setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1); }

class VirtualDisplay {
 public:
  static VirtualDisplay& Shared() {
    static VirtualDisplay display;
    return display;
  }

  bool available() const { return problem_.empty(); }
  // Why there is no display, for the skip message.
  const std::string& problem() const { return problem_; }

  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  VirtualDisplay() {
    KeepSdlOffTheSessionBus();
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return;
    Start();
  }

  void Start() {
    int fds[2];
    if (pipe(fds) != 0) {
      problem_ = "DISPLAY is not set and no pipe could be made to start Xvfb";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // Xvfb goes when the test process goes, however it ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      problem_ = "DISPLAY is not set and Xvfb could not be started";
      return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      problem_ = "DISPLAY is not set and Xvfb did not start (is the xvfb package installed?)";
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  pid_t pid_ = -1;
  std::string problem_;
};

}  // namespace render_test
