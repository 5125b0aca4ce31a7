// Bad inputs the viewer must survive, met as a user meets them through the
// stand-in host: odd names, files that change under the viewer, sizes at every
// boundary, print paths that must not be written, search texts at the edges of
// their buffers, and a host that refuses what the viewer asks for. Every case
// says what the user sees, and every case ends with the viewed file's bytes as
// they were before it.
#if !defined(_WIN32)
#include <sys/stat.h>  // mkfifo
#endif

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/codes.h"
#include "tests/acceptance/viewer_actions.h"

namespace fs = std::filesystem;

namespace {

// Drives the viewer through the simulated host with one parameterized test per entry of kCases.
// Each Case prepares files in its own folder, and the test then writes the viewed file unless the
// case made it and fingerprints the watched file. It opens the viewed file through the requester
// and runs the case's act on the open panel. Last, it compares the boxes shown, in order, with the
// case's boxes, and the watched file's fingerprint with the one taken before. sizeCase, printCase,
// searchFinds and searchFindsNothing build cases of a common shape, and Scene carries what prepare
// and act share.
constexpr int kText = 0, kTextHex = 1, kCurrent = 2;
constexpr int kTypeLong = 2, kTypeFloat = 3, kTypeDouble = 4;
constexpr int kConfirm = 1;
// These are the first lines of the boxes the cases expect. A box's second line is checked
// separately against Scene::given.
const char kNotFound[] = "Search string not found.";
const char kOpenRefused[] = "Couldn't open";
const char kWriteRefused[] = "Couldn't write";
const char kOwnFileRefused[] = "Can't print into the file being viewed";

// Reads up to count bytes starting at from. The result is cut to what was actually read, so a read
// running past the end gives fewer bytes or none.
std::string readBytes(const fs::path& path, uintmax_t from, uintmax_t count) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// Replaces the whole file with bytes. An empty string leaves a new or existing file at size 0,
// which makeSparse relies on.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What can be told of a file's contents without reading gigabytes: every byte
// of a small file; of a large (sparse) one its size, its modification time
// and its first and last megabyte.
struct Fingerprint {
  bool exists = false;
  uintmax_t size = 0;
  fs::file_time_type modified;
  std::string head, tail;

  // Two fingerprints match only when every field does. A change in existence, size, modification
  // time, first mebibyte or last mebibyte all count as a change.
  bool operator==(const Fingerprint& other) const {
    return exists == other.exists && size == other.size && modified == other.modified &&
           head == other.head && tail == other.tail;
  }
};

// For anything that is not a regular file, missing paths included, the result has exists false and
// every other field at its default.
Fingerprint fingerprint(const fs::path& path) {
  Fingerprint print;
  std::error_code error;
  // The error_code overload keeps a missing path from throwing.
  if (!fs::is_regular_file(path, error)) return print;
  // 1 << 20 is one mebibyte: a file up to that size is held whole in head, and its tail stays
  // empty.
  constexpr uintmax_t kWhole = 1 << 20;
  print.exists = true;
  print.size = fs::file_size(path);
  print.modified = fs::last_write_time(path);
  print.head = readBytes(path, 0, kWhole);
  // For a 3 MiB file the tail is read from offset 2 MiB, so it does not overlap head. Between 1
  // and 2 MiB the two overlap.
  if (print.size > kWhole) print.tail = readBytes(path, print.size - kWhole, kWhole);
  return print;
}

// A file of that size whose bytes are never written: it costs no disk.
void makeSparse(const fs::path& path, int64_t size) {
  // Truncating first drops an existing file's bytes, then resize_file extends the file to size.
  writeBytes(path, "");
  fs::resize_file(path, static_cast<uintmax_t>(size));
}

std::string dots(size_t count) { return std::string(count, '.'); }

void placeAt(std::string& bytes, size_t offset, const std::string& what) {
  // Overwrites what.size() bytes at offset. When they lie within bytes the length is unchanged, as
  // with "needle" at 1500 in the default 2000 bytes.
  bytes.replace(offset, what.size(), what);
}

// One case's files and what it has to remember while it runs.
struct Scene {
  fs::path folder;
  fs::path viewed;            // opened before the case acts; its bytes must not change
  std::string viewedBytes;    // written to `viewed` unless the case made the file itself
  bool viewedIsMade = false;  // the case made `viewed` (sparse, say)
  fs::path watched;           // the file whose fingerprint must hold; `viewed` unless set
  std::string given;          // the name or path the user gave, as boxes quote it
  // Taken from watched before the viewer runs and compared again after the panel closes;
  // fileChangedByTheCase retakes it.
  Fingerprint expected;
  // Set in SetUp to the fixture's host, so prepare and act can set refusals and options on it.
  sim::Host* host = nullptr;

  // The case changed the file on purpose: from here on it must stay as it is now.
  void fileChangedByTheCase() { expected = fingerprint(watched); }
};

// One message box as the test compares it: its error flag, its first line, and whether its second
// line equals Scene::given.
struct Box {
  bool error;
  std::string text;
  bool quotesGiven;  // the second line is what the user gave
};

struct Case {
  const char* name;
  const char* userSees;
  // Runs before the viewed file is written, so it may change viewedBytes or make the file itself.
  std::function<void(Scene&)> prepare;
  // Runs while the panel is open, after the viewed file has been opened through the requester.
  std::function<void(Scene&, sim::Panel&)> act;
  // Every box the case must show, in the order shown; an empty list means no box at all.
  std::vector<Box> boxes;
};

// ---- What a user does ------------------------------------------------------------------------

void openByRequester(sim::Panel& panel, const std::string& path) {
  // The answer is queued first, so it is already in place when the panel hook is fired.
  sim::queueFileAnswer(sim::currentHost(), 1, path);
  sim::firePanelHook(panel);
}

void typeFileName(sim::Panel& panel, const std::string& name) {
  sim::changeText(viewerControl(panel, kFileNameField), name);
}

void search(sim::Panel& panel, const std::string& text, int mode) {
  // The mode and the text are both set before the button fires, so the search runs with both.
  sim::setValue(viewerControl(panel, kSearchModePopup), mode);
  sim::setText(viewerControl(panel, kSearchField), text);
  sim::fireEvent(viewerControl(panel, kSearchButton));
}

void chooseType(sim::Panel& panel, int type) {
  sim::changeValue(viewerControl(panel, kTypePopup), type);
}

// 'p', then the dialog confirmed with this output path, the whole file, Write;
// whileOpen runs while the dialog is shown over the viewer.
void printTo(
    sim::Panel& panel, const std::string& output, std::function<void()> whileOpen = [] {}) {
  // Queued before 'p' is pressed. It holds copies of output and whileOpen, runs whileOpen first,
  // then fills File, Range and Mode and confirms with kConfirm.
  sim::queueDriver(sim::currentHost(), [output, whileOpen](sim::Panel& dialog) {
    whileOpen();
    sim::setText(*sim::findControlByLabel(dialog, "File"), output);
    sim::setValue(*sim::findControlByLabel(dialog, "Range"), 1);
    sim::setValue(*sim::findControlByLabel(dialog, "Mode"), 0);
    return kConfirm;
  });
  sim::pressKey(panel, 'p');
}

// Returns the last offsets-column row that holds anything but spaces, or an empty string when
// every row is blank.
std::string lastShownOffset(sim::Panel& panel) {
  sim::CanvasPage page = shownPage(panel);
  std::string last;
  for (const std::string& row : page.offsets.text)
    if (row.find_first_not_of(' ') != row.npos) last = row;
  return last;
}

std::string sizeShown(sim::Panel& panel) { return textOf(panel, kSizeInfo); }

// ---- Building cases ------------------------------------------------------------------------

void noPreparation(Scene&) {}

// A name typed into the file-name field is refused: the box quotes it and the
// file viewed before is closed, so keys no longer move or draw anything.
std::function<void(Scene&, sim::Panel&)> typedNameIsRefused(
    std::function<std::string(Scene&)> make) {
  return [make](Scene& scene, sim::Panel& panel) {
    scene.given = make(scene);
    typeFileName(panel, scene.given);
    EXPECT_EQ(textOf(panel, kFileNameField), scene.given);
    // Counts the drawing calls before PageDown; with no file open, the key must add none.
    const size_t drawn = drawingCalls(*scene.host);
    sim::pressKey(panel, kKeyPageDown);
    EXPECT_EQ(drawingCalls(*scene.host), drawn) << "a key drew with no file open";
  };
}

// The file at `path` opens: its size shows and the page starts at offset 0.
void expectOpened(sim::Panel& panel, uintmax_t size) {
  EXPECT_EQ(sizeShown(panel), std::to_string(size));
  // An empty file has no page, so the offset is checked only when there are bytes.
  if (size > 0) {
    EXPECT_EQ(shownOffset(panel), 0);
  }
}

// A sparse file of `size` bytes: its size shows, and End shows the last page,
// which ends at the last byte.
Case sizeCase(const char* name, const char* userSees, int64_t size) {
  return {name,
          userSees,
          [size](Scene& scene) {
            scene.viewed = scene.folder / "sized.bin";
            makeSparse(scene.viewed, size);
            scene.viewedIsMade = true;
          },
          [size](Scene&, sim::Panel& panel) {
            EXPECT_EQ(sizeShown(panel), std::to_string(size));
            sim::pressKey(panel, kKeyEnd);
            if (size == 0) {
              EXPECT_EQ(shownRows(panel), 0);
              return;
            }
            // A page holds 512 bytes. End starts it 512 bytes before the end, or at 0 for a file
            // no larger than one page.
            const int64_t lastPage = size > 512 ? size - 512 : 0;
            EXPECT_EQ(shownOffset(panel), lastPage);
            // The last row starts at a multiple of 16 past the page start. For size 1000, lastPage
            // is 488 and the row is 488 + 511/16*16 = 984.
            EXPECT_EQ(std::stoll(lastShownOffset(panel)),
                      lastPage + (size - 1 - lastPage) / 16 * 16);
          },
          {}};
}

// The print is refused with a box that quotes the output path the user gave.
Case printCase(const char* name, const char* userSees, std::function<std::string(Scene&)> output,
               const char* refusal) {
  return {name,
          userSees,
          noPreparation,
          [output](Scene& scene, sim::Panel& panel) {
            // given is set before printing, so the box's second line can be matched against it.
            scene.given = output(scene);
            printTo(panel, scene.given);
            // A refused print must leave the page at offset 0, where the open put it.
            EXPECT_EQ(shownOffset(panel), 0) << "the page moved";
          },
          {{true, refusal, true}}};
}

// The text typed in the search field finds the bytes placed at `at`, and the
// page then starts there.
Case searchFinds(const char* name, const char* userSees, int mode, int type, std::string text,
                 std::string placed, size_t at) {
  return {name,
          userSees,
          [placed, at](Scene& scene) { placeAt(scene.viewedBytes, at, placed); },
          [mode, type, text, at](Scene&, sim::Panel& panel) {
            // A negative type leaves the type popup as it is.
            if (type >= 0) chooseType(panel, type);
            search(panel, text, mode);
            EXPECT_EQ(shownOffset(panel), static_cast<int64_t>(at));
          },
          {}};
}

Case searchFindsNothing(const char* name, const char* userSees, int mode, int type,
                        std::string text, std::string placed, size_t at) {
  return {name,
          userSees,
          [placed, at](Scene& scene) { placeAt(scene.viewedBytes, at, placed); },
          [mode, type, text](Scene&, sim::Panel& panel) {
            if (type >= 0) chooseType(panel, type);
            search(panel, text, mode);
            // Nothing found leaves the page at offset 0, and the only box is the not-found one,
            // which quotes nothing.
            EXPECT_EQ(shownOffset(panel), 0);
          },
          {{false, kNotFound, false}}};
}

// A path of exactly `length` characters inside the scene's folder.
fs::path pathOfLength(const fs::path& folder, size_t length) {
  // prefix ends with a separator, and the rest is padded with 'n' so the whole path has exactly
  // length characters. length must not be less than the prefix's size.
  std::string prefix = (folder / "").string();
  return prefix + std::string(length - prefix.size(), 'n');
}

// Searched as-is by one case, and with more text after it by another, where only these 63
// characters may count.
const std::string kSixtyThree = "The quick brown fox jumps over the lazy dog and keeps on runnin";

const Case kCases[] = {
    // ---- Names ---------------------------------------------------------------------------
    {"EmptyName",
     "nothing happens: no box, and the file viewed stays open and shown",
     noPreparation,
     [](Scene&, sim::Panel& panel) {
       typeFileName(panel, "");
       sim::pressKey(panel, kKeyPageDown);
       // PageDown still moves a page, so the file viewed before stays open after an empty name.
       EXPECT_EQ(shownOffset(panel), 512);
     },
     {}},
    {"NonexistentName",
     "the box Couldn't open with the name; no file stays open",
     noPreparation,
     typedNameIsRefused([](Scene& scene) { return (scene.folder / "missing.bin").string(); }),
     {{true, kOpenRefused, true}}},
    {"Directory",
     "the box Couldn't open with the folder's name",
     noPreparation,
     typedNameIsRefused([](Scene& scene) { return scene.folder.string(); }),
     {{true, kOpenRefused, true}}},
#if !defined(_WIN32)
    {"FifoWithNoWriter",
     "the box Couldn't open at once: the viewer does not wait for a writer",
     noPreparation,
     typedNameIsRefused([](Scene& scene) {
       const fs::path fifo = scene.folder / "pipe";
       EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
       return fifo.string();
     }),
     {{true, kOpenRefused, true}}},
    {"CharacterDevice",
     "the box Couldn't open: only regular files are viewed",
     noPreparation,
     typedNameIsRefused([](Scene&) { return std::string("/dev/null"); }),
     {{true, kOpenRefused, true}}},
#endif
    // A name that fills the field's buffer may be the host's cut of a longer
    // one, which would open another file: refused even when it is whole.
    {"NameOf255Characters",
     "a typed name of 255 characters fills its buffer: the box Couldn't open, though the file "
     "exists",
     noPreparation,
     typedNameIsRefused([](Scene& scene) {
       const std::string name(255, 'x');
       writeBytes(scene.folder / name, "long name");
       return name;
     }),
     {{true, kOpenRefused, true}}},
    {"NameWithSpacesAndNonAscii",
     "the file opens and its bytes show",
     noPreparation,
     [](Scene& scene, sim::Panel& panel) {
       // Valid UTF-8 beyond ASCII: the module reads it as UTF-8 on every platform.
       const std::string name = "my d\xC3\xA4ta \xE2\x82\xAC.bin";
       const std::string path = (scene.folder / "").string() + name;
       // u8path makes the file from the UTF-8 name, while the requester is given the same bytes
       // joined to the folder as a plain string.
       std::ofstream(scene.folder / std::filesystem::u8path(name), std::ios::binary) << "spaced";
       openByRequester(panel, path);
       expectOpened(panel, 6);
       EXPECT_EQ(shownPage(panel).printable.text.at(0).substr(0, 6), "spaced");
     },
     {}},

    // ---- Files that change under the viewer ------------------------------------------------
    // The size is taken anew from the open handle before every action, so the
    // Size display, the page, the search and the print agree with each other.
    {"TruncatedToZeroWhileOpen",
     "the page empties and Size says 0 before the print dialog shows; keys and search find "
     "nothing, and the print holds only the comment",
     [](Scene& scene) { placeAt(scene.viewedBytes, 1500, "needle"); },
     [](Scene& scene, sim::Panel& panel) {
       // Truncated before any action, and the expected fingerprint is retaken, so the file must
       // then stay at size 0.
       fs::resize_file(scene.viewed, 0);
       scene.fileChangedByTheCase();
       printTo(panel, (scene.folder / "out.txt").string(), [&panel] {
         EXPECT_EQ(shownRows(panel), 0) << "the dialog shows over bytes no longer there";
         EXPECT_EQ(sizeShown(panel), "0");
       });
       // With no bytes left, the print holds a single line, the comment line.
       EXPECT_EQ(linesOf(scene.folder / "out.txt").size(), 1u);
       sim::pressKey(panel, kKeyPageDown);
       EXPECT_EQ(shownRows(panel), 0);
       EXPECT_EQ(valueOf(panel, kScrollSlider), 0);
       // The needle once at 1500 is gone, which yields the case's one not-found box.
       search(panel, "needle", kText);
     },
     {{false, kNotFound, false}}},
    {"TruncatedToHalfWhileOpen",
     "the next drawing shows Size 1000 and the last byte; pages, a search and the print stop at "
     "the new end",
     [](Scene& scene) {
       placeAt(scene.viewedBytes, 900, "needle");
       placeAt(scene.viewedBytes, 1500, "needle");
     },
     [](Scene& scene, sim::Panel& panel) {
       jumpTo(panel, 1400);
       fs::resize_file(scene.viewed, 1000);
       scene.fileChangedByTheCase();
       sim::drawCanvas(viewerControl(panel, kDumpCanvas));  // the host redraws the page
       EXPECT_EQ(sizeShown(panel), "1000");
       // The page from 1400 now lies past the end. The redraw is expected to move it to 999 and
       // show the single last byte in one row.
       EXPECT_EQ(shownOffset(panel), 999);
       EXPECT_EQ(shownRows(panel), 1);
       EXPECT_EQ(valueOf(panel, kScrollSlider), 999);
       sim::pressKey(panel, kKeyHome);
       EXPECT_EQ(shownRows(panel), 32);
       jumpTo(panel, 900);
       // From 900 only 100 bytes remain: six full rows and one of four bytes, the last row
       // starting at 996.
       EXPECT_EQ(shownRows(panel), 7);
       EXPECT_EQ(lastShownOffset(panel), "       996");
       search(panel, "needle", kText);  // the one at 1500 is gone
       EXPECT_EQ(shownOffset(panel), 900);
       printTo(panel, (scene.folder / "out.txt").string());
       // 1000 bytes make 63 rows of 16, the last one half full, plus the comment line.
       EXPECT_EQ(linesOf(scene.folder / "out.txt").size(), 1u + 63u);
     },
     {{false, kNotFound, false}}},
    {"GrownWhileOpen",
     "the search finds the bytes added at the end, and Size shows the new size",
     [](Scene& scene) { placeAt(scene.viewedBytes, 1000, "needle"); },
     [](Scene& scene, sim::Panel& panel) {
       // Appends 500 dots and a second needle, growing the file from 2000 to 2506 bytes with
       // needles at 1000 and 2500.
       std::ofstream(scene.viewed, std::ios::binary | std::ios::app) << dots(500) + "needle";
       scene.fileChangedByTheCase();
       search(panel, "needle", kText);
       EXPECT_EQ(shownOffset(panel), 1000);
       EXPECT_EQ(sizeShown(panel), "2506");
       // A second search is expected to reach the appended needle at 2500.
       search(panel, "needle", kText);
       EXPECT_EQ(shownOffset(panel), 2500);
       sim::pressKey(panel, kKeyEnd);
       // End shows the last 512 bytes: 2506 - 512 = 1994.
       EXPECT_EQ(shownOffset(panel), 2506 - 512);
     },
     {}},
    {"RewrittenLargerWhileOpen",
     "35 bytes rewritten to 8000: Size, Date, PgDn, a search for text on the page and the print "
     "of the entire file all go by the 8000 bytes",
     [](Scene& scene) { scene.viewedBytes = dots(35); },
     [](Scene& scene, sim::Panel& panel) {
       std::string rewritten = dots(8000);
       placeAt(rewritten, 700, "needle");
       writeBytes(scene.viewed, rewritten);
       setModified(scene.viewed, localTime(2007, 3, 5, 14, 22, 1));
       // Retaken after both the rewrite and the new modification time, so both are part of what
       // must then hold.
       scene.fileChangedByTheCase();
       sim::pressKey(panel, kKeyPageDown);
       EXPECT_EQ(sizeShown(panel), "8000");
       EXPECT_EQ(textOf(panel, kDateInfo), "05 Mar 07 14:22:01");
       EXPECT_EQ(shownOffset(panel), 512);
       EXPECT_EQ(shownRows(panel), 32);
       EXPECT_EQ(valueOf(panel, kScrollSlider), 64);
       // 700 is 512 + 188, which is row 11, column 12 of the page from 512. That row ends after
       // "need", and "le" starts the next row.
       EXPECT_EQ(shownPage(panel).printable.text.at(11).substr(12, 4), "need");
       search(panel, "needle", kText);
       EXPECT_EQ(shownOffset(panel), 700);
       printTo(panel, (scene.folder / "out.txt").string());
       // 8000 bytes make 500 rows of 16, plus the comment line.
       EXPECT_EQ(linesOf(scene.folder / "out.txt").size(), 1u + 500u);
     },
     {}},
#if !defined(_WIN32)
    {"DeletedWhileOpen",
     "the viewer goes on showing, searching and printing the file it holds",
     [](Scene& scene) {
       // A second name keeps the bytes within the test's reach once the first is gone.
       placeAt(scene.viewedBytes, 1500, "needle");
       writeBytes(scene.viewed, scene.viewedBytes);
       scene.viewedIsMade = true;
       // Fingerprinted through kept.bin, because act removes data.bin.
       scene.watched = scene.folder / "kept.bin";
       // The file is written here rather than by the test, because the hard link needs it to
       // exist; viewedIsMade stops a second write.
       fs::create_hard_link(scene.viewed, scene.watched);
     },
     [](Scene& scene, sim::Panel& panel) {
       // After the name is removed, search and print must still read all 2000 bytes: 125 rows of
       // 16 plus the comment line.
       fs::remove(scene.viewed);
       search(panel, "needle", kText);
       EXPECT_EQ(shownOffset(panel), 1500);
       EXPECT_EQ(shownPage(panel).printable.text.at(0).substr(0, 6), "needle");
       printTo(panel, (scene.folder / "out.txt").string());
       EXPECT_EQ(linesOf(scene.folder / "out.txt").size(), 1u + 125u);
     },
     {}},
#endif

    // ---- Sizes ---------------------------------------------------------------------------
    sizeCase("EmptyFile", "size 0 and an empty page", 0),
    sizeCase("OneByte", "size 1 and one row of one byte", 1),
    sizeCase("ExactlyOnePage", "size 512; End stays on the one page", 512),
    sizeCase("TwoGibibytesLessOne", "End shows the page that ends at byte 2147483646",
             2147483647LL),
    sizeCase("TwoGibibytes", "End shows the page that ends at byte 2147483647", 2147483648LL),
    sizeCase("FourGibibytesAndOne", "End shows the page that ends at byte 4294967296",
             4294967297LL),
    sizeCase("LargestViewable", "size 9999999999; End shows offsets of ten digits", 9999999999LL),
    {"TenBillionBytes",
     "the box File too large to view with the name; no file stays open",
     noPreparation,
     typedNameIsRefused([](Scene& scene) {
       // One byte more than LargestViewable's 9999999999, so it must be refused with the size box.
       const fs::path path = scene.folder / "ten-billion.bin";
       makeSparse(path, 10000000000LL);
       return path.string();
     }),
     {{true, "File too large to view", true}}},

    // ---- Print paths ---------------------------------------------------------------------
    printCase(
        "PrintOverViewedFileByRelativePath", "refused; the file is intact",
        [](Scene&) { return std::string("data.bin"); }, kOwnFileRefused),
    printCase(
        "PrintOverViewedFileByAbsolutePath", "refused; the file is intact",
        [](Scene& scene) { return scene.viewed.string(); }, kOwnFileRefused),
#if !defined(_WIN32)
    printCase(
        "PrintOverViewedFileBySymbolicLink", "refused; the file is intact",
        [](Scene& scene) {
          // The relative "link.bin", like "data.bin" in the case above, resolves in the scene
          // folder because SetUp made that the current path.
          fs::create_symlink(scene.viewed, scene.folder / "link.bin");
          return std::string("link.bin");
        },
        kOwnFileRefused),
#endif
    printCase(
        "PrintOverViewedFileByHardLink", "refused; the file is intact",
        [](Scene& scene) {
          // A hard link gives the viewed file a second name, and printing to that name must be
          // refused too.
          fs::create_hard_link(scene.viewed, scene.folder / "hard.bin");
          return (scene.folder / "hard.bin").string();
        },
        kOwnFileRefused),
    printCase(
        "PrintIntoMissingFolder", "the box Couldn't write with the path",
        [](Scene& scene) { return (scene.folder / "no" / "out.txt").string(); }, kWriteRefused),
#if !defined(_WIN32)
    printCase(
        "PrintToFullDevice", "the box Couldn't write: nothing could be stored",
        [](Scene&) {
          // Where it is missing the print would make a plain file there, so
          // a path in a missing folder stands in: it is refused the same way.
          return std::string(isCharacterDevice("/dev/full") ? "/dev/full" : "no/full");
        },
        kWriteRefused),
#endif
    printCase(
        "PrintToAFolder", "the box Couldn't write with the folder's path",
        [](Scene& scene) { return scene.folder.string(); }, kWriteRefused),
#if !defined(_WIN32)
    printCase(
        "PrintToFifoWithNoReader",
        "the box Couldn't write at once: the print does not wait for a reader",
        [](Scene& scene) {
          const fs::path fifo = scene.folder / "out.fifo";
          EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
          return fifo.string();
        },
        kWriteRefused),
#else
    printCase(
        "PrintToDeviceNameWithAnExtension", "the box Couldn't write: aux.txt is a device",
        [](Scene&) { return std::string("aux.txt"); }, kWriteRefused),
    printCase(
        "PrintToNulDevice", "the box Couldn't write: NUL is a device, not a file",
        [](Scene&) { return std::string("NUL"); }, kWriteRefused),
#endif
    {"PrintToNameThatFillsItsBuffer",
     "the name comes back cut to 255 characters; the box Couldn't write quotes the cut name, and "
     "the file of that name is left alone",
     noPreparation,
     [](Scene& scene, sim::Panel& panel) {
       // typed is 300 characters and the dialog keeps 255, so the box quotes the first 255. A file
       // of that cut name is written beforehand to show that it is not overwritten.
       const std::string typed = pathOfLength(scene.folder, 300).string();
       scene.given = typed.substr(0, 255);
       writeBytes(scene.given, "someone else's");
       printTo(panel, typed);
       // Reading up to 100 bytes also checks that nothing was appended to the file.
       EXPECT_EQ(readBytes(scene.given, 0, 100), "someone else's");
     },
     {{true, kWriteRefused, true}}},

    // ---- Search texts --------------------------------------------------------------------
    searchFinds("SearchOf63Characters", "all 63 characters are looked for and found", kText, -1,
                kSixtyThree, kSixtyThree, 300),
    searchFinds("SearchOfMoreThan64Characters",
                "the field keeps 63 characters, and those are found", kText, -1,
                kSixtyThree + "g home at last", kSixtyThree + "!", 300),
    searchFinds("LoneSlashAtTheEnd", "the bytes before the slash are found", kTextHex, -1, "41 42/",
                "AB", 700),
    searchFinds("OnlySlashes", "each pair of slashes is one slash, found as such", kTextHex, -1,
                "//////", "///", 700),
    searchFinds("MoreThanSixteenNumbers", "the first sixteen longs are found", kCurrent, kTypeLong,
                "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
                bytesOf<int32_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 99}), 400),
    searchFinds("NumbersWithHugeExponents",
                "beyond the range of a double they are infinities, below it zero", kCurrent,
                kTypeDouble, "1e999 -1e99999999999999999999 1e-999",
                bytesOf<double>({HUGE_VAL, -HUGE_VAL, 0.0}), 800),
    searchFindsNothing("NanAndInfinitySpellings",
                       "words are not numbers: the search reports nothing found", kCurrent,
                       kTypeFloat, "nan inf -Infinity NAN", bytesOf<float>({HUGE_VALF}), 600),

    // ---- Values --------------------------------------------------------------------------
    {"MinusInfinity",
     "minus infinity reads -INF, on the page and in the print; a NaN shows no sign",
     [](Scene& scene) {
       // The four floats fill bytes 0 to 15 and the two doubles begin at 16, hence jumpTo(panel,
       // 16) before reading the doubles.
       scene.viewedBytes = bytesOf<float>({-HUGE_VALF, HUGE_VALF, -NAN, 1.0f}) +
                           bytesOf<double>({-HUGE_VAL, HUGE_VAL});
     },
     [](Scene& scene, sim::Panel& panel) {
       // Each float takes a field of 12 characters and each double 24. -NAN is expected to show as
       // NAN, without its sign.
       const std::string floats = "        -INF         INF         NAN           1";
       const std::string doubles = "                    -INF                     INF";
       chooseType(panel, kTypeFloat);
       EXPECT_EQ(shownPage(panel).values.text.at(0), floats);
       printTo(panel, (scene.folder / "floats.txt").string());
       EXPECT_EQ(linesOf(scene.folder / "floats.txt").at(1).substr(16, 48), floats);
       chooseType(panel, kTypeDouble);
       jumpTo(panel, 16);
       EXPECT_EQ(shownPage(panel).values.text.at(0), doubles);
     },
     {}},

    // ---- The host ------------------------------------------------------------------------
    {"RefusedGlyphRaster",
     "the offsets column stays blank; the values and characters show",
     [](Scene& scene) {
       // A request for a 570 by 12 raster is refused; the activation test counts rasters of that
       // size as the glyph rasters.
       scene.host->rasterRefusals.push_back({570, 12, 1});
     },
     [](Scene&, sim::Panel& panel) {
       sim::CanvasPage page = shownPage(panel);
       EXPECT_EQ(page.offsets.text.at(0), std::string(10, ' '));
       EXPECT_EQ(page.printable.text.at(0), dots(16));
     },
     {}},
    {"RefusedIconRaster",
     "no icon; the page shows as ever",
     [](Scene& scene) {
       // A 32 by 32 raster is refused, and drawing the icon canvas must then leave the page as it
       // was.
       scene.host->rasterRefusals.push_back({32, 32, 1});
     },
     [](Scene&, sim::Panel& panel) {
       sim::drawCanvas(viewerControl(panel, kIconCanvas));
       EXPECT_EQ(shownPage(panel).printable.text.at(0), dots(16));
     },
     {}},
    {"RefusedDialogPanel",
     "'p' does nothing: no dialog, no box, no output file",
     noPreparation,
     [](Scene& scene, sim::Panel& panel) {
       // The next panel creation, the print dialog's, is refused.
       scene.host->refusePanelCreations = 1;
       sim::pressKey(panel, 'p');
       EXPECT_FALSE(fs::exists(scene.folder / "out.txt"));
     },
     {}},
    {"RequesterWritesTheLongestName",
     "a path of 255 characters fills its buffer: the box Couldn't open with it, though the file "
     "exists",
     noPreparation,
     [](Scene& scene, sim::Panel& panel) {
       const fs::path path = pathOfLength(scene.folder, 255);
       writeBytes(path, "longest");
       scene.given = path.string();
       openByRequester(panel, scene.given);
       // Size must still read data.bin's 2000 bytes, not the 7 bytes of the refused file.
       EXPECT_EQ(textOf(panel, kFileNameField), scene.given);
       EXPECT_EQ(sizeShown(panel), "2000") << "the file was opened";
     },
     {{true, kOpenRefused, true}}},
    {"RequesterCutsALongerName",
     "a longer path comes back cut to 255 characters, and the box quotes that cut name",
     noPreparation,
     [](Scene& scene, sim::Panel& panel) {
       const fs::path path = pathOfLength(scene.folder, 300);
       // The requester hands back only the first 255 of the 300 characters, so that cut is what
       // the box must quote.
       scene.given = path.string().substr(0, 255);
       openByRequester(panel, path.string());
     },
     {{true, kOpenRefused, true}}},
    {"RequesterLeavesTheLongerNameUnended",
     "a requester that fills the whole buffer and ends nothing: the box quotes the first 255 "
     "characters, and the file of that name is not opened",
     noPreparation,
     [](Scene& scene, sim::Panel& panel) {
       const fs::path path = pathOfLength(scene.folder, 300);
       scene.given = path.string().substr(0, 255);
       writeBytes(scene.given, "cut");
       // The host writes the text with no end. A file of the cut name exists, yet Size must keep
       // data.bin's 2000 bytes.
       scene.host->unterminatedTexts = true;
       openByRequester(panel, path.string());
       EXPECT_EQ(sizeShown(panel), "2000") << "the cut name was opened";
     },
     {{true, kOpenRefused, true}}},
};

// Test names and failure messages name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class BadInputTest : public ViewerTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    // Each case gets its own folder, named after it.
    scene.folder = testFolder(std::string("bad-") + GetParam().name);
    // The current path moves into the folder so relative names such as data.bin and link.bin
    // resolve there. TearDown restores it before removing the folder.
    previousFolder = fs::current_path();
    fs::current_path(scene.folder);
    scene.viewed = scene.folder / "data.bin";
    // The default viewed file is 2000 dots, which prepare may change before it is written.
    scene.viewedBytes = dots(2000);
    scene.host = &host;
  }

  void TearDown() override {
    fs::current_path(previousFolder);
    fs::remove_all(scene.folder);
  }

  Scene scene;
  fs::path previousFolder;
};

TEST_P(BadInputTest, ViewerShowsWhatIsThereAndTheFileIsUnchanged) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.userSees);
  c.prepare(scene);
  if (!scene.viewedIsMade) writeBytes(scene.viewed, scene.viewedBytes);
  if (scene.watched.empty()) scene.watched = scene.viewed;
  // Taken after prepare, so whatever prepare did to the file is part of what must be kept.
  scene.expected = fingerprint(scene.watched);
  // The case stops here when prepare left no regular file to watch.
  ASSERT_TRUE(scene.expected.exists);

  const int result = runViewer([&](sim::Panel& panel) {
    openByRequester(panel, scene.viewed.string());
    c.act(scene, panel);
    return 0;
  });

  EXPECT_EQ(result, 0);
  std::vector<Box> seen;
  for (const sim::Message& message : host.messages) {
    // A second line counts as quoting only when it is non-empty and equal to scene.given. Any
    // other second line is reported as a failure of its own.
    const bool quotesGiven = !message.secondLine.empty() && message.secondLine == scene.given;
    seen.push_back({message.error, message.text, quotesGiven});
    if (!message.secondLine.empty() && !quotesGiven)
      ADD_FAILURE() << "box \"" << message.text << "\" quotes \"" << message.secondLine << "\"";
  }
  // Boxes are compared in the order the host recorded them. A mismatch in count stops the test
  // before the pairwise loop.
  ASSERT_EQ(seen.size(), c.boxes.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].error, c.boxes[i].error) << seen[i].text;
    EXPECT_EQ(seen[i].text, c.boxes[i].text);
    EXPECT_EQ(seen[i].quotesGiven, c.boxes[i].quotesGiven) << seen[i].text;
  }
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  // The watched file must match the fingerprint from before the run, or from the case's last
  // fileChangedByTheCase call.
  EXPECT_TRUE(fingerprint(scene.watched) == scene.expected) << "the viewed file changed";
}

INSTANTIATE_TEST_SUITE_P(BadInputs, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           // Test names are the case names, so each must be unique and hold only
                           // characters a test name may use.
                           return std::string(param.param.name);
                         });

}  // namespace
