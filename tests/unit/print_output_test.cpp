// The print's output when it is not a plain file that takes every byte: a
// reader that stops reading or goes away, a disk device, signals meant for
// the host. The viewer runs in this process against the stand-in host, with
// the file calls it makes on its files replaced where a case needs it, and
// the test reads what the user sees: the boxes and what the output received.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "plugin/activation.h"
#include "sim/host.h"
#include "state/file_calls.h"
#include "state/viewer_state.h"
#include "tests/test_files.h"

namespace {

const char kCouldntWrite[] = "Couldn't write";

// What a case's stand-in calls are given to act on.
std::function<void()> atFirstPrintRead;

int64_t readAfterFirstPrintRead(int descriptor, void* buffer, int64_t count);

class PrintOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setValuesAtLoad(&viewer);
    platformRead = reinterpret_cast<ReadCall>(getFileCall("read"));
    viewedPath = testPath("viewed.bin");
    outputPath = testPath("out.txt");
  }

  void TearDown() override {
    for (const char* name : {"read", "write", "wait", "stat"}) setFileCall(name, nullptr);
    atFirstPrintRead = nullptr;
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  }

  void makeViewedFile(int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 + 3);
    std::ofstream(viewedPath, std::ios::binary) << bytes;
  }

  // One viewing period: the viewed file opened, then a print of the entire
  // file into `output`. `whileReading` runs at the print's first read of the
  // viewed file, when the output is open and the dump about to be written.
  void printInto(const std::string& output, int mode,
                 std::function<void()> whileReading = nullptr) {
    sim::queueDriver(host, [&](sim::Panel& panel) {
      sim::queueFileAnswer(host, 1, viewedPath);
      sim::firePanelHook(panel);
      sim::queueDriver(host, [&](sim::Panel& dialog) {
        sim::setText(*sim::findControlByLabel(dialog, "File"), output);
        sim::setValue(*sim::findControlByLabel(dialog, "Range"), 1);
        sim::setValue(*sim::findControlByLabel(dialog, "Mode"), mode);
        // Armed only now, so the page the viewer drew before is not taken for the print.
        if (whileReading) {
          atFirstPrintRead = whileReading;
          EXPECT_TRUE(setFileCall("read", asFileCall(readAfterFirstPrintRead)));
        }
        return 1;
      });
      sim::pressKey(panel, 'p');
      return 0;
    });
    EXPECT_EQ(activateViewer(4, sim::hostGlobal(), nullptr, nullptr), 0);
  }

  // Each box as its text and second line; error boxes start with "!".
  std::vector<std::string> boxes() {
    std::vector<std::string> seen;
    for (const sim::Message& message : host.messages)
      seen.push_back((message.error ? "!" : "") + message.text + "|" + message.secondLine);
    return seen;
  }

  sim::Host host;
  std::string viewedPath, outputPath;

 public:
  static ReadCall platformRead;
};

ReadCall PrintOutputTest::platformRead = nullptr;

int64_t readAfterFirstPrintRead(int descriptor, void* buffer, int64_t count) {
  if (atFirstPrintRead) {
    const std::function<void()> act = atFirstPrintRead;
    atFirstPrintRead = nullptr;
    act();
  }
  return PrintOutputTest::platformRead(descriptor, buffer, count);
}

#if !defined(_WIN32)

// ---- SIGPIPE ---------------------------------------------------------------------------

volatile sig_atomic_t brokenPipesDelivered = 0;
void countBrokenPipe(int) { brokenPipesDelivered = brokenPipesDelivered + 1; }

struct BrokenPipeCase {
  const char* name;
  bool sentToTheHost;  // another party sends the host process a SIGPIPE during the print
  bool readerLeaves;   // the output is a FIFO whose reader goes away during the print
  int delivered;       // SIGPIPEs the host's handler receives
  std::vector<std::string> boxes;
};

class BrokenPipeTest : public PrintOutputTest,
                       public ::testing::WithParamInterface<BrokenPipeCase> {};

// The print keeps its own SIGPIPE from the host, and only its own.
TEST_P(BrokenPipeTest, OnlyThePrintsOwnSignalIsKeptFromTheHost) {
  const BrokenPipeCase& c = GetParam();
  makeViewedFile(2000);
  std::string output = outputPath;
  int readEnd = -1;
  if (c.readerLeaves) {
    output = testPath("pipe");
    ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
    readEnd = open(output.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
  }
  struct sigaction counting {}, previous;
  counting.sa_handler = countBrokenPipe;
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGPIPE, &counting, &previous), 0);
  brokenPipesDelivered = 0;
  printInto(output, 0, [&] {
    if (c.sentToTheHost) kill(getpid(), SIGPIPE);
    if (c.readerLeaves) close(readEnd);
  });
  sigset_t blocked, pending;
  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  sigpending(&pending);
  const int delivered = brokenPipesDelivered;
  sigaction(SIGPIPE, &previous, nullptr);
  EXPECT_EQ(delivered, c.delivered);
  EXPECT_FALSE(sigismember(&blocked, SIGPIPE)) << "the print left SIGPIPE blocked";
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the print left a SIGPIPE pending";
  std::vector<std::string> expected;
  for (const std::string& box : c.boxes) expected.push_back(box + output);
  EXPECT_EQ(boxes(), expected);
}

const BrokenPipeCase kBrokenPipeCases[] = {
    {"SentToTheHostWhileThePrintSucceeds", true, false, 1, {}},
    {"SentToTheHostWhileTheReaderLeaves", true, true, 1, {"!Couldn't write|"}},
    {"RaisedByTheReaderLeaving", false, true, 0, {"!Couldn't write|"}},
};

INSTANTIATE_TEST_SUITE_P(Signals, BrokenPipeTest, ::testing::ValuesIn(kBrokenPipeCases),
                         [](const ::testing::TestParamInfo<BrokenPipeCase>& param) {
                           return std::string(param.param.name);
                         });

#endif

}  // namespace
