// Launch to the first presented frame, as a whole process: the game's
// executable started on a virtual X display of its own (Xvfb, 540x960, no
// GPU) with a fresh data folder each run, and timed from the spawn to the
// moment the X server shows the splash's background at the window's corner,
// which only a presented frame puts there. The X server is polled every
// quarter millisecond, so the figure is at most that late. The executable is
// the one built beside this program, or $MORVASSEL_EXECUTABLE.
//
// "cpu_ms" is the game's own processor time (user and system) until it was
// stopped right after the first present, which includes the work that
// follows the present within the polling delay.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::GameEnvironment;
using testing_support::Spawn;

// Stops the process and returns its processor time in milliseconds.
double Stop(pid_t pid) {
  if (pid <= 0) return 0;
  kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string Executable() {
  if (const char* path = std::getenv("MORVASSEL_EXECUTABLE"); path && *path) return path;
  return MORVASSEL_EXECUTABLE;
}

class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (int n = 140; n < 160 && !x_; ++n) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      // Appended rather than concatenated: GCC 12 misreads ":" + string as an overlapping copy.
      name_ = std::string(":").append(std::to_string(n));
      server_ =
          Spawn({"Xvfb", name_, "-screen", "0", "540x960x24", "-nolisten", "tcp"}, {}, "/dev/null");
      if (server_ <= 0) break;
      auto end = Clock::now() + std::chrono::seconds(5);
      while (!x_ && Clock::now() < end && waitpid(server_, nullptr, WNOHANG) != server_) {
        x_ = XOpenDisplay(name_.c_str());
        if (!x_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (!x_) {
        Stop(server_);
        server_ = -1;
      }
    }
  }
  ~VirtualDisplay() {
    if (x_) XCloseDisplay(x_);
    Stop(server_);
  }
  bool Open() const { return x_ != nullptr; }
  const std::string& Name() const { return name_; }

  // The colour at a point of the screen as 0xRRGGBB.
  unsigned long PixelAt(int x, int y) {
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
  }

 private:
  std::string name_;
  Display* x_ = nullptr;
  pid_t server_ = -1;
};

bool Near(unsigned long a, unsigned long b) {
  for (int shift : {0, 8, 16}) {
    int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(x - y) > 6) return false;
  }
  return true;
}

void BM_LaunchToFirstPresentedFrame(benchmark::State& state) {
  VirtualDisplay display;
  if (!display.Open()) {
    state.SkipWithError("no X server could be started (is Xvfb installed?)");
    return;
  }
  // The splash's background in the light look.
  constexpr unsigned long kBackground = 0xF4F1EA;
  double cpu = 0;
  for (auto _ : state) {
    testing_support::TempDir data("morvassel-bench");
    // Nothing of the last run's window may be left on the screen.
    while (Near(display.PixelAt(20, 20), kBackground))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto start = Clock::now();
    pid_t game = Spawn({Executable()}, GameEnvironment(display.Name(), data.Str()), "/dev/null");
    if (game <= 0) {
      state.SkipWithError("the game could not be started");
      return;
    }
    bool shown = false;
    auto end = start + std::chrono::seconds(20);
    while (Clock::now() < end) {
      if (Near(display.PixelAt(20, 20), kBackground)) {
        shown = true;
        break;
      }
      if (waitpid(game, nullptr, WNOHANG) == game) break;
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    auto elapsed = Clock::now() - start;
    cpu += Stop(game);
    if (!shown) {
      state.SkipWithError("no frame was presented");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
  }
  state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LaunchToFirstPresentedFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
