/*
 * Tests that openViewedFile opens a regular file and fills FileFacts with its size, and that it
 * returns -1 for missing names, folders, FIFOs and character devices. Test files are written into
 * the test folder by writeFile. The last test checks that remeasureFile keeps the shown file when
 * the name now holds a file that cannot be opened. It does this by swapping the "open" file call
 * through setFileCall and restoring it before its checks.
 */
#include "state/viewed_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "state/file_status.h"
#include "state/viewer_state.h"
#include "tests/test_files.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string temporaryPath(const char* name) { return testPath(name); }

std::string writeFile(const char* name, const std::string& bytes) {
  std::string path = temporaryPath(name);
  // Binary mode keeps the size on disk equal to bytes.size(), which the size checks rely on.
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

}  // namespace

TEST(ViewedFile, OpensRegularFileWithSizeFromTheHandle) {
  std::string path = writeFile("regular", std::string(1000, 'x'));
  FileFacts facts{};
  const int file = openViewedFile(path.c_str(), &facts);
  ASSERT_GE(file, 0);
  EXPECT_EQ(facts.size, 1000);
  char tail[4] = {};
  // Asking for 4 bytes at offset 998 of a 1000-byte file gives a count of 2, the bytes left before
  // the end.
  EXPECT_EQ(readFileAt(file, 998, tail, sizeof tail).count, 2);
  closeCall()(file);
}

TEST(ViewedFile, RefusesMissingNamesAndFolders) {
  FileFacts facts{};
  EXPECT_EQ(openViewedFile(temporaryPath("does-not-exist").c_str(), &facts), -1);
  EXPECT_EQ(openViewedFile(::testing::TempDir().c_str(), &facts), -1);
}

TEST(ViewedFile, RefusesFifoWithoutWaitingForAWriter) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no FIFOs in its file system";
#else
  std::string path = temporaryPath("fifo");
  // Removes a FIFO left by an earlier run, since mkfifo fails on a name that exists.
  unlink(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  FileFacts facts{};
  // The test only gets here if the open does not block waiting for a writer, as a plain read open
  // of a FIFO would.
  EXPECT_EQ(openViewedFile(path.c_str(), &facts), -1);
  unlink(path.c_str());
#endif
}

TEST(ViewedFile, RefusesCharacterDevice) {
#if defined(_WIN32)
  const char* device = "NUL";
#else
  const char* device = "/dev/null";
#endif
  FileFacts facts{};
  EXPECT_EQ(openViewedFile(device, &facts), -1);
}

namespace {

// Each message text is joined to its second line with |, so any box shown is visible to the check.
std::vector<std::string> infoBoxes;

// Controls that take any value, for the displays a follow would set.
LWControl quietControl{nullptr, nullptr, [](LWControl*, int, LWValue*) {}};
LWMessageFuncs keptBoxes{[](const char* text, const char* second) {
                           infoBoxes.push_back(std::string(text) + "|" + second);
                         },
                         [](const char* text, const char* second) {
                           infoBoxes.push_back(std::string(text) + "|" + second);
                         }};

}  // namespace

// Another program saved a new file under the shown name, and the viewer
// cannot open it: the file shown stays shown, with its size, and nothing is
// said of a new one.
TEST(ViewedFile, NameSavedOverByAFileThatCannotBeOpenedKeepsTheShownFile) {
#if defined(_WIN32)
  GTEST_SKIP() << "the C runtime's rename does not replace a file";
#endif
  setValuesAtLoad(&viewer);
  viewer.messageFuncs = &keptBoxes;
  viewer.sizeInfo = viewer.dateInfo = viewer.scrollSlider = &quietControl;
  infoBoxes.clear();
  const std::string path = writeFile("saved-over", std::string(1000, 'o'));
  std::snprintf(viewer.fileName, sizeof viewer.fileName, "%s", path.c_str());
  FileFacts facts{};
  const int descriptor = openViewedFile(path.c_str(), &facts);
  ASSERT_GE(descriptor, 0);
  startViewing(descriptor, facts);
  const std::string saved = writeFile("saved-new", std::string(10, 'n'));
  // The name now holds the 10-byte file, while the viewer's descriptor still refers to the first
  // file's data.
  ASSERT_EQ(std::rename(saved.c_str(), path.c_str()), 0);
  // Every open now fails. The call is restored straight after, so later tests open normally.
  setFileCall("open", asFileCall(+[](const char*, OpenAccess) { return -1; }));
  remeasureFile();
  setFileCall("open", nullptr);
  // The kept descriptor and a size of 1000, not 10, show that the first file stays shown.
  EXPECT_EQ(viewer.fileDescriptor, descriptor);
  EXPECT_EQ(viewer.fileSize, 1000);
  // The streamed front() is only evaluated when the check fails, so there is an element to read.
  EXPECT_TRUE(infoBoxes.empty()) << infoBoxes.front();
  stopViewing();
}
