// How far the module has read in the viewed file while a search or a print
// runs, shown on the bottom line beside what it does. The module is not
// asked: the system reports where the module's descriptor for the file
// stands, and a thread of the terminal's own looks at it a few times a second.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace cli {

class ReadProgress {
 public:
  // `notice` ("Searching...") is shown at once; the share read joins it.
  ReadProgress(const std::string& notice, const std::string& viewedPath, int64_t fileSize);
  // Stops the thread and waits for it, so the caller alone draws afterwards.
  ~ReadProgress();
  ReadProgress(const ReadProgress&) = delete;
  ReadProgress& operator=(const ReadProgress&) = delete;

 private:
  void showUntilStopped(const std::string& notice, const std::string& positionFile,
                        int64_t fileSize);

  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace cli
