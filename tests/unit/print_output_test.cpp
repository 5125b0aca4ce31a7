// The print's output when it is not a plain file that takes every byte: a
// reader that stops reading or goes away, a disk device, signals meant for
// the host. The viewer runs in this process against the stand-in host, with
// the file calls it makes on its files replaced where a case needs it, and
// the test reads what the user sees: the boxes and what the output received.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "plugin/activation.h"
#include "sim/host.h"
#include "state/file_calls.h"
#include "state/viewer_state.h"
#include "tests/test_files.h"

namespace {

// What a case's stand-in calls are given to act on.
std::function<void()> atFirstPrintRead;

int64_t readAfterFirstPrintRead(int descriptor, void* buffer, int64_t count);

class PrintOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setValuesAtLoad(&viewer);
    platformRead = reinterpret_cast<ReadCall>(getFileCall("read"));
    platformWrite = reinterpret_cast<WriteCall>(getFileCall("write"));
    platformStat = reinterpret_cast<StatCall>(getFileCall("stat"));
    platformOpen = reinterpret_cast<OpenCall>(getFileCall("open"));
    platformClose = reinterpret_cast<CloseCall>(getFileCall("close"));
#if !defined(_WIN32)
    platformWait = reinterpret_cast<WaitCall>(getFileCall("wait"));
#endif
    viewedPath = testPath("viewed.bin");
    outputPath = testPath("out.txt");
  }

  void TearDown() override {
    for (const char* name : {"open", "close", "read", "truncate", "write", "wait", "stat"})
      setFileCall(name, nullptr);
    atFirstPrintRead = nullptr;
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  }

  void setCall(const char* name, FileCall call) { ASSERT_TRUE(setFileCall(name, call)) << name; }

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

  // What a print of the entire file into a plain file holds.
  std::string plainPrint() {
    const std::string plain = testPath("plain.txt");
    printInto(plain, 0);
    std::ifstream in(plain, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  static WriteCall platformWrite;
  static StatCall platformStat;
  static OpenCall platformOpen;
  static CloseCall platformClose;
#if !defined(_WIN32)
  static WaitCall platformWait;
#endif
};

ReadCall PrintOutputTest::platformRead = nullptr;
WriteCall PrintOutputTest::platformWrite = nullptr;
StatCall PrintOutputTest::platformStat = nullptr;
OpenCall PrintOutputTest::platformOpen = nullptr;
CloseCall PrintOutputTest::platformClose = nullptr;
#if !defined(_WIN32)
WaitCall PrintOutputTest::platformWait = nullptr;
#endif

int64_t readAfterFirstPrintRead(int descriptor, void* buffer, int64_t count) {
  if (atFirstPrintRead) {
    const std::function<void()> act = atFirstPrintRead;
    atFirstPrintRead = nullptr;
    act();
  }
  return PrintOutputTest::platformRead(descriptor, buffer, count);
}

// ---- Descriptors a started program could inherit ----------------------------------------

bool inheritable(int descriptor) {
#if defined(_WIN32)
  DWORD flags = 0;
  return !GetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), &flags) ||
         (flags & HANDLE_FLAG_INHERIT) != 0;
#else
  const int flags = fcntl(descriptor, F_GETFD);
  return flags < 0 || (flags & FD_CLOEXEC) == 0;
#endif
}

// How many calls were made on the viewed file's and on the output's
// descriptors, and how many of those a started program would inherit.
int viewedCalls, viewedInheritable, outputCalls, outputInheritable;

int64_t readNotingInheritance(int descriptor, void* buffer, int64_t count) {
  ++viewedCalls;
  viewedInheritable += inheritable(descriptor);
  return PrintOutputTest::platformRead(descriptor, buffer, count);
}

int64_t writeNotingInheritance(int descriptor, const void* buffer, int64_t count) {
  ++outputCalls;
  outputInheritable += inheritable(descriptor);
  return PrintOutputTest::platformWrite(descriptor, buffer, count);
}

// A program the host starts while the viewer is open (a render, a script)
// must not hold the viewed file or the output open after the viewer lets go.
TEST_F(PrintOutputTest, NeitherTheViewedFileNorTheOutputIsInherited) {
  makeViewedFile(2000);
  viewedCalls = viewedInheritable = outputCalls = outputInheritable = 0;
  setCall("read", asFileCall(readNotingInheritance));
  setCall("write", asFileCall(writeNotingInheritance));
  printInto(outputPath, 0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_GT(viewedCalls, 0);
  EXPECT_GT(outputCalls, 0);
  EXPECT_EQ(viewedInheritable, 0);
  EXPECT_EQ(outputInheritable, 0);
}

// ---- Outputs that lose bytes: a full disk, a reader gone, a refused open ---------------

// The error the failing call gives, and how many bytes the output takes
// before its writes fail.
int failure = 0;
int64_t roomLeft = 0;
bool writeFailed = false;
int writesAfterFailure = 0;

int64_t writeUntilNoRoom(int descriptor, const void* buffer, int64_t count) {
  if (writeFailed) ++writesAfterFailure;
  if (roomLeft == 0) {
    writeFailed = true;
    errno = failure;
    return -1;
  }
  const int64_t taken =
      PrintOutputTest::platformWrite(descriptor, buffer, std::min(count, roomLeft));
  if (taken > 0) roomLeft -= taken;
  return taken;
}

// As a network file system may: the bytes were taken, and lost only as the file closed.
int closeLosingWrites(int descriptor) {
  PrintOutputTest::platformClose(descriptor);
  errno = failure;
  return -1;
}

bool failingTruncate(int, int64_t) {
  errno = failure;
  return false;
}

// The viewed file still opens; the output is refused, as a folder without
// write permission refuses it.
int openRefusingOutputs(const char* name, OpenAccess access) {
  if (access == kOpenToRead) return PrintOutputTest::platformOpen(name, access);
  errno = failure;
  return -1;
}

enum OutputHolds { kBeginningOfDump, kWholeDump, kEarlierBytes };

struct LostBytesCase {
  const char* name;
  const char* call;  // the file call that fails
  FileCall standIn;
  int error;
  OutputHolds holds;
};

class LostBytesTest : public PrintOutputTest,
                      public ::testing::WithParamInterface<LostBytesCase> {};

TEST_P(LostBytesTest, EveryLostByteIsReportedAndNothingIsWrittenAfterAFailure) {
  const LostBytesCase& c = GetParam();
  makeViewedFile(40000);  // a dump of some 200 KB: several blocks, so a failure has blocks after it
  const std::string whole = plainPrint();
  host.messages.clear();
  const std::string earlier = "earlier bytes\n";
  std::ofstream(outputPath, std::ios::binary) << earlier;
  failure = c.error;
  roomLeft = 5000;
  writeFailed = false;
  writesAfterFailure = 0;
  setCall(c.call, c.standIn);
  printInto(outputPath, 0);
  setCall(c.call, nullptr);
  EXPECT_EQ(boxes(), std::vector<std::string>{"!Couldn't write|" + outputPath});
  std::ifstream in(outputPath, std::ios::binary);
  const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  switch (c.holds) {
    case kBeginningOfDump:
      EXPECT_TRUE(writeFailed);
      EXPECT_EQ(writesAfterFailure, 0);
      EXPECT_GT(got.size(), 0u);
      EXPECT_LT(got.size(), whole.size());
      EXPECT_EQ(got, whole.substr(0, got.size()));
      break;
    case kWholeDump:
      EXPECT_EQ(got, whole);
      break;
    case kEarlierBytes:
      EXPECT_EQ(got, earlier);
      break;
  }
}

const LostBytesCase kLostBytesCases[] = {
    {"DiskFullWhileWriting", "write", asFileCall(writeUntilNoRoom), ENOSPC, kBeginningOfDump},
    {"ReaderGoneWhileWriting", "write", asFileCall(writeUntilNoRoom), EPIPE, kBeginningOfDump},
    {"WritesLostAsTheOutputCloses", "close", asFileCall(closeLosingWrites), EIO, kWholeDump},
    {"OutputThatCannotBeEmptied", "truncate", asFileCall(failingTruncate), EACCES, kEarlierBytes},
    {"OutputThatCannotBeOpened", "open", asFileCall(openRefusingOutputs), EACCES, kEarlierBytes},
};

INSTANTIATE_TEST_SUITE_P(Outputs, LostBytesTest, ::testing::ValuesIn(kLostBytesCases),
                         [](const ::testing::TestParamInfo<LostBytesCase>& param) {
                           return std::string(param.param.name);
                         });

#if !defined(_WIN32)

// ---- A terminal named as the viewed file or the output ---------------------------------

// A session leader without a controlling terminal takes a terminal it opens
// as its own, unless the open says otherwise, and a host whose terminal that
// became would get the terminal's signals. (Linux gives a terminal only to
// an open that may read, so there the output, opened to write, is safe
// either way; other systems make no such exception.)
struct TerminalCase {
  const char* name;
  bool viewed;  // the terminal is named as the file to view, else as the output
  const char* box;
};

class TerminalTest : public PrintOutputTest, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(TerminalTest, NeverBecomesTheHostsControllingTerminal) {
  const TerminalCase& c = GetParam();
  makeViewedFile(3);
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  enum { kNotTaken, kTaken, kNoSession, kOtherBoxes, kNothingShown };
  const pid_t child = fork();
  if (child == 0) {
    // A session of its own, in a process of its own: it has no controlling terminal.
    if (setsid() < 0) _exit(kNoSession);
    if (c.viewed) viewedPath = terminal;
    printInto(c.viewed ? outputPath : terminal, 0);
    char shown[256] = {};
    const bool printed = read(master, shown, sizeof shown - 1) > 0 &&
                         std::string(shown).rfind("Hexlume Output", 0) == 0;
    const std::vector<std::string> expected =
        c.box ? std::vector<std::string>{c.box + terminal} : std::vector<std::string>{};
    _exit(open("/dev/tty", O_RDWR | O_NOCTTY) >= 0 ? kTaken
          : boxes() != expected                    ? kOtherBoxes
          : !c.viewed && !printed                  ? kNothingShown
                                                   : kNotTaken);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kNotTaken)
      << "1 taken as the controlling terminal, 3 other boxes, 4 nothing printed";
}

const TerminalCase kTerminalCases[] = {
    {"NamedAsTheFileToView", true, "!Couldn't open|"},
    {"NamedAsTheOutput", false, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalTest, ::testing::ValuesIn(kTerminalCases),
                         [](const ::testing::TestParamInfo<TerminalCase>& param) {
                           return std::string(param.param.name);
                         });

// ---- A FIFO whose reader stops reading --------------------------------------------------

// The wait the tests allow, far shorter than the module's own.
constexpr int kShortStallMilliseconds = 100;

int fifoReadEnd = -1;
int bytesReadAtEachWait = 0;
int waits = 0;
std::string received;

void readFromFifo(int most) {
  char chunk[4096];
  for (int left = most; left > 0;) {
    const ssize_t got = read(fifoReadEnd, chunk, std::min<size_t>(sizeof chunk, left));
    if (got <= 0) return;
    received.append(chunk, static_cast<size_t>(got));
    left -= static_cast<int>(got);
  }
}

// The reader takes its bytes only when the print has had to wait for it.
int waitForAPacedReader(int descriptor, int) {
  ++waits;
  readFromFifo(bytesReadAtEachWait);
  return PrintOutputTest::platformWait(descriptor, kShortStallMilliseconds);
}

struct StallCase {
  const char* name;
  int bytesReadAtEachWait;  // 0: the reader holds the FIFO open and never reads
  bool wholeDump;
  std::vector<std::string> boxes;  // each followed by the FIFO's name
};

class StalledOutputTest : public PrintOutputTest,
                          public ::testing::WithParamInterface<StallCase> {};

TEST_P(StalledOutputTest, PrintWaitsForAReaderOnlyWhileItKeepsReading) {
  const StallCase& c = GetParam();
  makeViewedFile(40000);  // a dump of some 200 KB: several times what a FIFO holds
  const std::string whole = plainPrint();
  host.messages.clear();
  const std::string fifo = testPath("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fifoReadEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifoReadEnd, 0);
  bytesReadAtEachWait = c.bytesReadAtEachWait;
  waits = 0;
  received.clear();
  setCall("wait", asFileCall(waitForAPacedReader));
  printInto(fifo, 0);
  if (c.bytesReadAtEachWait > 0) readFromFifo(1 << 30);
  close(fifoReadEnd);
  EXPECT_GT(waits, 0) << "the FIFO never filled: the case shows nothing";
  EXPECT_EQ(received == whole, c.wholeDump) << received.size() << " of " << whole.size();
  std::vector<std::string> expected;
  for (const std::string& box : c.boxes) expected.push_back(box + fifo);
  EXPECT_EQ(boxes(), expected);
}

const StallCase kStallCases[] = {
    {"ReaderThatNeverReads", 0, false, {"!Couldn't write|"}},
    {"ReaderThatReadsALittleAtEachWait", 16384, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Readers, StalledOutputTest, ::testing::ValuesIn(kStallCases),
                         [](const ::testing::TestParamInfo<StallCase>& param) {
                           return std::string(param.param.name);
                         });

// ---- A disk as the output -------------------------------------------------------------

ino_t diskInode = 0;

// The output's facts say what a disk's or a partition's would.
bool statTakingTheOutputForADisk(int descriptor, FileFacts* facts) {
  if (!PrintOutputTest::platformStat(descriptor, facts)) return false;
  struct stat status;
  if (fstat(descriptor, &status) == 0 && status.st_ino == diskInode) {
    facts->regular = false;
    facts->blockDevice = true;
  }
  return true;
}

TEST_F(PrintOutputTest, ADiskIsNeverWrittenOver) {
  makeViewedFile(2000);
  std::ofstream(outputPath, std::ios::binary) << "the disk's own bytes";
  struct stat status;
  ASSERT_EQ(stat(outputPath.c_str(), &status), 0);
  diskInode = status.st_ino;
  setCall("stat", asFileCall(statTakingTheOutputForADisk));
  for (int mode : {0, 1}) {
    host.messages.clear();
    printInto(outputPath, mode);
    EXPECT_EQ(boxes(), std::vector<std::string>{"!Couldn't write|" + outputPath}) << mode;
    std::ifstream in(outputPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "the disk's own bytes")
        << "mode " << mode;
  }
}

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
  struct sigaction counting {
  }, previous;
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
