// Launch time of the game: from starting a fresh process to the splash frame on screen and to the first frame
// of the main menu, each with the GPU work finished. Every repetition starts this program again as a child
// running the engine's own start-up, since start-up happens once per process; the medians are the figures.
// Needs a display (run under xvfb-run from the repository root).
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Core/Engine.h"

extern char** environ;

namespace {
const char* const kChildFlag = "--startup-child";

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The child: the engine's start-up, reporting the clock at the splash frame and at the first main menu frame.
int RunChild(int reportFd) {
  Engine::ShowSplash();
  glFinish();
  const double splash = Now();
  Engine::EnterMainMenu();
  Engine::RunFrame();
  glFinish();
  const double menu = Now();
  Engine::Shutdown();
  const std::string report = std::to_string(splash) + " " + std::to_string(menu) + "\n";
  return write(reportFd, report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 1;
}

const char* const kSelf = "/proc/self/exe";

// Starts one child and returns the seconds from its launch to the splash frame and to the main menu.
bool LaunchOnce(double& toSplash, double& toMenu) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::string fd = std::to_string(fds[1]);
  char* args[] = {const_cast<char*>(kSelf), const_cast<char*>(kChildFlag), const_cast<char*>(fd.c_str()), nullptr};
  const double launch = Now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kSelf, nullptr, nullptr, args, environ);
  close(fds[1]);
  char buffer[128] = {};
  size_t used = 0;
  for (ssize_t got; spawned == 0 && used + 1 < sizeof buffer &&
                    (got = read(fds[0], buffer + used, sizeof buffer - 1 - used)) > 0;)
    used += static_cast<size_t>(got);
  close(fds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  double splash = 0, menu = 0;
  if (std::sscanf(buffer, "%lf %lf", &splash, &menu) != 2) return false;
  toSplash = splash - launch;
  toMenu = menu - launch;
  return true;
}

void BM_Startup(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    double toSplash = 0, toMenu = 0;
    if (!LaunchOnce(toSplash, toMenu)) {
      state.SkipWithError("the start-up child failed");
      return;
    }
    state.SetIterationTime(toMenu);
    state.counters["splash_s"] = toSplash;
    state.counters["menu_s"] = toMenu;
  }
}
BENCHMARK(BM_Startup)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return RunChild(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
