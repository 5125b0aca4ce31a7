#include "sim/cli/read_progress.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "sim/cli/terminal_screen.h"
#include "sim/platform.h"

namespace cli {

// The /proc file that reports the position of this process's descriptor for
// `path`; empty when none is open.
static std::string positionFileFor(const std::string& path) {
  const int descriptor = sim::descriptorHolding(path);
  return descriptor < 0 ? "" : "/proc/self/fdinfo/" + std::to_string(descriptor);
}

// The "pos:" line of a descriptor's fdinfo; -1 when it cannot be read.
static int64_t readPosition(const std::string& positionFile) {
  std::ifstream info(positionFile);
  std::string name;
  long long position = -1;
  if (info >> name >> position && name == "pos:") return position;
  return -1;
}

ReadProgress::ReadProgress(const std::string& notice, const std::string& viewedPath,
                           int64_t fileSize) {
  showWorkingLine(notice);
  std::string positionFile = positionFileFor(viewedPath);
  if (positionFile.empty() || fileSize <= 0) return;
  thread_ = std::thread(
      [this, notice, positionFile, fileSize] { showUntilStopped(notice, positionFile, fileSize); });
}

ReadProgress::~ReadProgress() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  stopped_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// The interface thread is inside the module meanwhile and draws nothing.
void ReadProgress::showUntilStopped(const std::string& notice, const std::string& positionFile,
                                    int64_t fileSize) {
  // Signals stay the interface thread's, whose handlers give the terminal back.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopped_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) {
    int64_t position = readPosition(positionFile);
    if (position < 0) continue;
    int64_t percent = std::min<int64_t>(position * 100 / fileSize, 100);
    showWorkingLine(notice + " " + std::to_string(percent) + "% of the file");
  }
}

}  // namespace cli
