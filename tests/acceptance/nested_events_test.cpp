// A host may run panel events while the module waits in one of its calls: a
// box, the print dialog, a redraw, even a control read. Such a nested event
// does nothing, and the event that was running ends as if it had been alone.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "host/codes.h"
#include "tests/acceptance/viewer_actions.h"

namespace fs = std::filesystem;

namespace {

// The value printTo's dialog driver returns to confirm the Print to File dialog.
constexpr int kConfirm = 1;
// 3000 bytes span more than five 512-byte pages, and the needle sits at 1500, mid-file, so finding
// it moves the page away from 0.
constexpr int kViewedSize = 3000;
constexpr int kNeedleAt = 1500;
const char kNeedle[] = "needle";

// Bytes that say where they are (byte i holds i modulo 251), with one needle.
std::string viewedBytesAtStart() {
  std::string bytes;
  // A period of 251 does not divide the 16-byte rows or 512-byte pages, so a page drawn from a
  // wrong offset shows other bytes unless it is off by a multiple of 251.
  for (int i = 0; i < kViewedSize; ++i) bytes += static_cast<char>(i % 251);
  // The needle overwrites six bytes at 1500; sizeof counts the terminating zero, hence the - 1.
  return bytes.replace(kNeedleAt, sizeof kNeedle - 1, kNeedle);
}

// What the test's user has at hand while the viewer is open.
struct Scene {
  sim::Host& host;
  sim::Panel& viewer;
  // The open file, a second 700-byte file, the print output, and a name that is never created.
  std::string viewed, other, output, missing;
  // A pointer, so a running event that appends to the file also updates the bytes every later
  // check compares against.
  std::string* viewedBytes;  // what the viewed file must hold at the end
  // Has the nested event come at the next call the module makes to that host function.
  std::function<void(const std::string& hostFunction)> nestAt;
};

// Precondition: the dialog has a control with this label, since the result is dereferenced
// unchecked.
sim::Control& dialogControl(sim::Panel& dialog, const char* label) {
  return *sim::findControlByLabel(dialog, label);
}

// 'p', and the dialog confirmed for an output of the page or the whole file;
// `inDialog` acts first, while the dialog is open.
void printTo(Scene& scene, const std::string& output, int range,
             const std::function<void(sim::Panel&)>& inDialog = nullptr) {
  // The driver is queued before the key, so it waits for the dialog the key opens; it captures by
  // value because it runs after printTo returns, fills File and Range, runs inDialog, and
  // confirms.
  sim::queueDriver(scene.host, [output, range, inDialog](sim::Panel& dialog) {
    sim::setText(dialogControl(dialog, "File"), output);
    sim::setValue(dialogControl(dialog, "Range"), range);
    if (inDialog) inDialog(dialog);
    return kConfirm;
  });
  sim::pressKey(scene.viewer, 'p');
}

// Row 1's offset text; at sixteen bytes a row it reads the page offset + 16, which is how the
// checks confirm the row width was left alone.
int64_t rowWidthShown(sim::Panel& panel) { return std::stoll(shownPage(panel).offsets.text.at(1)); }

// The page is the viewed file's, from `offset`, as bytes sixteen to a row.
void expectPageOfTheViewedFile(Scene& scene, int64_t offset) {
  EXPECT_EQ(shownOffset(scene.viewer), offset);
  EXPECT_EQ(rowWidthShown(scene.viewer), offset + 16);
  // Eight characters hold a blank, two hex digits and the terminator.
  char firstValue[8];
  std::snprintf(firstValue, sizeof firstValue, " %02X",
                static_cast<unsigned char>(scene.viewedBytes->at(static_cast<size_t>(offset))));
  // The first three characters of row 0's values are a blank and the first byte in two hex digits.
  EXPECT_EQ(shownPage(scene.viewer).values.text.at(0).substr(0, 3), firstValue);
  // The size shown must be the file's current length, including any bytes appended while the event
  // ran.
  EXPECT_EQ(textOf(scene.viewer, kSizeInfo), std::to_string(scene.viewedBytes->size()));
}

// The output holds the comment and one line per row of `byteCount` bytes,
// the last one starting with the offset of the last row.
void expectDumpOf(const std::string& output, int64_t byteCount) {
  const std::vector<std::string> lines = linesOf(output);
  // Rows round up: 512 bytes give 32 rows, and 3100 give 194, whose last row starts at 3088.
  const int64_t rows = (byteCount + 15) / 16;
  ASSERT_EQ(static_cast<int64_t>(lines.size()), 1 + rows);
  EXPECT_EQ(lines[0], "Hexlume Output");
  char offset[32];
  // Three blanks and the offset right-aligned in ten, 13 characters in all.
  std::snprintf(offset, sizeof offset, "   %10lld", static_cast<long long>((rows - 1) * 16));
  EXPECT_EQ(lines.back().substr(0, 13), offset);
}

std::vector<std::string> messageTexts(const sim::Host& host) {
  std::vector<std::string> texts;
  for (const sim::Message& message : host.messages)
    texts.push_back(message.text + " | " + message.secondLine);
  return texts;
}

size_t dialogsOpened(const sim::Host& host) {
  size_t count = 0;
  // Counts the panels titled Print to File that the host holds, so a second dialog from a nested
  // print shows up.
  for (const auto& panel : host.panels) count += panel->title == "Print to File";
  return count;
}

// ---- The event that runs, and where in it the nested one comes ---------------------------

struct RunningEvent {
  const char* name;
  std::function<void(Scene&)> run;     // arms the nested event, then does what the user does
  std::function<void(Scene&)> expect;  // what the user sees once it has ended
  // Set for an event that needs /dev/full; the test skips it where that device is not there.
  bool linuxOnly = false;
};

// Each of these eight events is crossed with each nested event below.
const RunningEvent kRunningEvents[] = {
    {"PageDownWhileTheCanvasIsRead",
     [](Scene& scene) {
       // The slider is set before the page is drawn; the read after it is the canvas's place.
       scene.host.whenCalled["control.set"] = [&scene] { scene.nestAt("control.get"); };
       sim::pressKey(scene.viewer, kKeyPageDown);
     },
     [](Scene& scene) {
       // Page down from 0 moves one 512-byte page, whatever the nested event tried.
       expectPageOfTheViewedFile(scene, 512);
       EXPECT_TRUE(scene.host.messages.empty());
     }},
    {"SearchWhileItsModeIsRead",
     [](Scene& scene) {
       sim::setText(viewerControl(scene.viewer, kSearchField), kNeedle);
       // Armed after the text is set, so the nesting comes at the first control.get once the
       // button's event has started.
       scene.nestAt("control.get");
       sim::fireEvent(viewerControl(scene.viewer, kSearchButton));
     },
     [](Scene& scene) {
       expectPageOfTheViewedFile(scene, kNeedleAt);
       EXPECT_TRUE(scene.host.messages.empty());
     }},
    {"SearchInsideItsNotFoundBox",
     [](Scene& scene) {
       scene.nestAt("message.info");
       // Changing the search text runs the search; finding nothing leaves the page at 0 with a
       // single box.
       sim::changeText(viewerControl(scene.viewer, kSearchField), "absent");
     },
     [](Scene& scene) {
       expectPageOfTheViewedFile(scene, 0);
       EXPECT_EQ(messageTexts(scene.host), std::vector<std::string>{"Search string not found. | "});
     }},
    {"OpeningInsideItsCouldntOpenBox",
     [](Scene& scene) {
       scene.nestAt("message.error");
       sim::changeText(viewerControl(scene.viewer, kFileNameField), scene.missing);
     },
     [](Scene& scene) {
       EXPECT_EQ(messageTexts(scene.host),
                 std::vector<std::string>{"Couldn't open | " + scene.missing});
       // After the failed open neither the viewed file nor the other file a nested event named is
       // left open.
       EXPECT_FALSE(sim::isFileOpenInProcess(scene.viewed));
       EXPECT_FALSE(sim::isFileOpenInProcess(scene.other));
     }},
    {"PrintWhileItsDialogIsOpen",
     [](Scene& scene) {
       scene.nestAt("panel.open");
       // Range 0 prints the page, so the dump holds 512 bytes.
       printTo(scene, scene.output, 0);
     },
     [](Scene& scene) {
       expectDumpOf(scene.output, 512);
       // A nested print key must not open a second Print to File dialog.
       EXPECT_EQ(dialogsOpened(scene.host), 1u);
       EXPECT_TRUE(scene.host.messages.empty());
       expectPageOfTheViewedFile(scene, 0);
     }},
    {"PrintWhileItsDialogIsPlaced",
     [](Scene& scene) {
       // Armed when the dialog panel is created, so the nesting comes at the first control read
       // after that, while the dialog is being set up.
       scene.host.whenCalled["panel.create"] = [&scene] { scene.nestAt("control.get"); };
       printTo(scene, scene.output, 0, [](sim::Panel& dialog) {
         // Every labelled control must still sit at x 100 once the nested event has run.
         for (const char* label : {"File", "Range", "Mode", "Columns", "Comment"})
           EXPECT_EQ(sim::hotX(dialogControl(dialog, label)), 100) << label;
       });
     },
     [](Scene& scene) {
       expectDumpOf(scene.output, 512);
       EXPECT_TRUE(scene.host.messages.empty());
     }},
    {"PrintWhileItRedrawsTheGrownFile",
     [](Scene& scene) {
       // Range 1 prints the whole file; the file grows by 100 bytes while the dialog is open, and
       // the nesting waits for the panel redraw that follows.
       printTo(scene, scene.output, 1, [&scene](sim::Panel&) {
         // Another program adds to the file while the dialog is open.
         std::ofstream(scene.viewed, std::ios::binary | std::ios::app) << std::string(100, 'x');
         *scene.viewedBytes += std::string(100, 'x');
         scene.nestAt("raster.blitPanel");
       });
     },
     [](Scene& scene) {
       // The dump covers the grown length, 3100 bytes.
       expectDumpOf(scene.output, kViewedSize + 100);
       EXPECT_TRUE(scene.host.messages.empty());
       expectPageOfTheViewedFile(scene, 0);
     }},
    {"PrintInsideItsCouldntWriteBox",
     [](Scene& scene) {
       scene.nestAt("message.error");
       // Writing to /dev/full fails, so the module shows its couldn't-write box, where the nesting
       // comes.
       printTo(scene, "/dev/full", 1);
     },
     [](Scene& scene) {
       EXPECT_EQ(messageTexts(scene.host), std::vector<std::string>{"Couldn't write | /dev/full"});
       expectPageOfTheViewedFile(scene, 0);
     },
     true},
};

// gtest calls this to print the parameter by name in failure messages.
void PrintTo(const RunningEvent& running, std::ostream* out) { *out << running.name; }

// ---- The nested event --------------------------------------------------------------------

struct NestedEvent {
  const char* name;
  std::function<void(Scene&)> act;
};

// Eleven user actions that each try to open, move, print, search or draw while another event is
// running.
const NestedEvent kNestedEvents[] = {
    {"MissingNameTyped",
     [](Scene& scene) {
       sim::changeText(viewerControl(scene.viewer, kFileNameField), scene.missing);
     }},
    {"OtherFileTyped",
     [](Scene& scene) {
       sim::changeText(viewerControl(scene.viewer, kFileNameField), scene.other);
     }},
    {"PrintOutputTyped",
     [](Scene& scene) {
       // Creates the output file, empty, so typing its name would be an open that can succeed.
       std::ofstream(scene.output, std::ios::app).close();
       sim::changeText(viewerControl(scene.viewer, kFileNameField), scene.output);
     }},
    {"OtherFileChosenThroughTheHook",
     [](Scene& scene) {
       // The answer is queued so the hook's file request would get the other file straight away.
       sim::queueFileAnswer(scene.host, 1, scene.other);
       sim::firePanelHook(scene.viewer);
     }},
    {"ColumnsReadFarOutOfRange",
     [](Scene& scene) {
       // The host reports INT_MAX for control reads during this event only, and the reset lets the
       // running event read real values again.
       scene.host.reportedValue = INT_MAX;
       sim::fireEvent(viewerControl(scene.viewer, kColumnsSlider));
       scene.host.reportedValue.reset();
     }},
    {"WordKey", [](Scene& scene) { sim::pressKey(scene.viewer, 'w'); }},
    {"PageDownKey", [](Scene& scene) { sim::pressKey(scene.viewer, kKeyPageDown); }},
    {"PrintKey", [](Scene& scene) { printTo(scene, scene.output + ".second", 1); }},
    {"SearchButton",
     [](Scene& scene) {
       sim::setText(viewerControl(scene.viewer, kSearchField), kNeedle);
       sim::fireEvent(viewerControl(scene.viewer, kSearchButton));
     }},
    {"DumpCanvasDrawn",
     [](Scene& scene) { sim::drawCanvas(viewerControl(scene.viewer, kDumpCanvas)); }},
    {"IconCanvasDrawn",
     [](Scene& scene) { sim::drawCanvas(viewerControl(scene.viewer, kIconCanvas)); }},
};

void PrintTo(const NestedEvent& nested, std::ostream* out) { *out << nested.name; }

// The calls the module made to the host while `act` ran nested. What it
// queued for the host (an answer, a dialog) was never asked for, and goes.
std::vector<std::string> moduleCallsDuring(Scene& scene, const std::function<void(Scene&)>& act) {
  sim::Host& host = scene.host;
  // Only calls logged after this point are counted.
  const size_t before = host.calls.size();
  // The number of dialog drivers queued before the act, so any the act added can be cut off.
  const size_t dialogsQueued = host.drivers.size();
  act(scene);
  // Answers and drivers the nested act queued but the module never used are dropped, so the
  // running event cannot consume them later.
  host.fileAnswers.clear();
  host.drivers.resize(dialogsQueued);
  std::vector<std::string> calls;
  for (size_t i = before; i < host.calls.size(); ++i)
    if (host.calls[i].function.rfind("host.", 0) != 0) calls.push_back(host.calls[i].function);
  return calls;
}

using NestedCase = std::tuple<RunningEvent, NestedEvent>;

class NestedEventTest : public ViewerTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedEventTest, DoesNothingAndTheRunningEventEndsAsIfAlone) {
  const RunningEvent& running = std::get<0>(GetParam());
  const NestedEvent& nested = std::get<1>(GetParam());
#if defined(_WIN32)
  // On Windows there is no /dev/full; elsewhere the test checks that it exists as a character
  // device.
  if (running.linuxOnly) GTEST_SKIP() << "only Linux has a device that is always full";
#else
  if (running.linuxOnly && !isCharacterDevice("/dev/full")) GTEST_SKIP() << "no /dev/full here";
#endif
  // Kept in a local so a running event can append to it and the final comparison with the file on
  // disk follows.
  std::string viewedBytes = viewedBytesAtStart();
  const std::string viewed = writeTestFile("viewed.bin", viewedBytes);
  const std::string other = writeTestFile("other.bin", std::string(700, 'o'));
  const std::string output = testPath("out.txt");
  int nestedRuns = 0;
  std::vector<std::string> callsWhileNested;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, viewed);
    // nestAt starts null and is set just below, since its lambda captures the scene itself.
    Scene scene{host, panel, viewed, other, output, testPath("missing.bin"), &viewedBytes, nullptr};
    scene.nestAt = [&](const std::string& hostFunction) {
      // The hook for that host function runs the nested act, counting runs (the test expects
      // exactly one) and keeping the module calls it made.
      host.whenCalled[hostFunction] = [&] {
        ++nestedRuns;
        callsWhileNested = moduleCallsDuring(scene, nested.act);
      };
    };
    running.run(scene);
    running.expect(scene);
    // Whatever the nested event tried, the other file is not left open.
    EXPECT_FALSE(sim::isFileOpenInProcess(other));
    return 0;
  });
  EXPECT_EQ(nestedRuns, 1);
  // gtest builds the message only when the assertion fails, so front() is read only from a
  // non-empty vector; the same holds for host.faults below.
  EXPECT_TRUE(callsWhileNested.empty()) << "the nested event made " << callsWhileNested.size()
                                        << " calls, the first " << callsWhileNested.front();
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  // The viewed file must hold exactly the expected bytes, appended bytes included.
  EXPECT_EQ(readBytes(viewed), viewedBytes) << "the viewed file changed";
  // The output of the nested print key, named with ".second", must never be written.
  EXPECT_FALSE(fs::exists(output + ".second"));
}

// Eight running events by eleven nested ones make 88 cases, each named running_nested.
INSTANTIATE_TEST_SUITE_P(EachPlace, NestedEventTest,
                         ::testing::Combine(::testing::ValuesIn(kRunningEvents),
                                            ::testing::ValuesIn(kNestedEvents)),
                         [](const ::testing::TestParamInfo<NestedCase>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::get<1>(param.param).name;
                         });

// ---- Random sequences ----------------------------------------------------------------------

const char* const kPlacesOfNesting[] = {"control.get",  "control.set",   "raster.blitPanel",
                                        "draw.drawBox", "message.error", "message.info",
                                        "panel.open",   "panel.create",  "fileRequest"};

// Nine user actions, each taking the generator for its own random choices.
const std::function<void(Scene&, std::mt19937&)> kUserActions[] = {
    [](Scene& scene, std::mt19937&) { sim::pressKey(scene.viewer, kKeyPageDown); },
    [](Scene& scene, std::mt19937&) { sim::pressKey(scene.viewer, kKeyUp); },
    [](Scene& scene, std::mt19937& random) {
      // Presses one of the ten keys in the string.
      sim::pressKey(scene.viewer, "bwlfdimu,."[random() % 10]);
    },
    [](Scene& scene, std::mt19937& random) {
      // Columns from 1 to 16.
      sim::changeValue(viewerControl(scene.viewer, kColumnsSlider), 1 + random() % 16);
    },
    [](Scene& scene, std::mt19937& random) {
      // Offsets up to 199 past the file's end, so the jump is also tried beyond the last byte.
      jumpTo(scene.viewer, random() % (kViewedSize + 200));
    },
    [](Scene& scene, std::mt19937&) {
      sim::changeText(viewerControl(scene.viewer, kSearchField), kNeedle);
    },
    [](Scene& scene, std::mt19937& random) {
      printTo(scene, scene.output, static_cast<int>(random() % 2));
    },
    [](Scene& scene, std::mt19937&) {
      sim::changeText(viewerControl(scene.viewer, kFileNameField), scene.missing);
    },
    [](Scene& scene, std::mt19937&) {
      // Queues the viewed file as the answer for 'n', then drops it if the key did not use it, so
      // it cannot answer a later request.
      sim::queueFileAnswer(scene.host, 1, scene.viewed);
      sim::pressKey(scene.viewer, 'n');
      scene.host.fileAnswers.clear();
    },
};

// While the file is open, the page's first row starts with the viewed file's
// byte at the offset shown.
void expectTheViewedFileShown(Scene& scene) {
  // Once the viewed file has been closed, for instance after opening the missing name, there is
  // nothing to compare.
  if (!sim::isFileOpenInProcess(scene.viewed)) return;
  const sim::CanvasPage page = shownPage(scene.viewer);
  // Row 0's offset text is the offset shown.
  const int64_t offset = std::stoll(page.offsets.text.at(0));
  // The file never grows in this test, so any shown offset is below 3000.
  ASSERT_LT(offset, kViewedSize);
  // The printable column shows only printable ASCII as itself, which the test below arranges for
  // every byte.
  EXPECT_EQ(page.printable.text.at(0).at(0), scene.viewedBytes->at(static_cast<size_t>(offset)))
      << "at " << offset;
}

TEST_F(ViewerTest, RandomEventsNestedAnywhereDoNothing) {
  std::string viewedBytes = viewedBytesAtStart();
  // Every byte outside the six needle bytes becomes a lowercase letter, so whatever offset is
  // shown, its first byte appears as itself.
  for (int i = 0; i < kViewedSize; ++i)
    if (i < kNeedleAt || i >= kNeedleAt + 6) viewedBytes[i] = static_cast<char>('a' + i % 26);
  const std::string viewed = writeTestFile("viewed.bin", viewedBytes);
  const std::string other = writeTestFile("other.bin", std::string(700, 'o'));
  const std::string output = testPath("out.txt");
  // A fixed seed makes every run take the same 300 steps.
  std::mt19937 random(20261215);
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, viewed);
    Scene scene{host, panel, viewed, other, output, testPath("missing.bin"), &viewedBytes, nullptr};
    const NestedEvent* nested = nullptr;
    scene.nestAt = [&](const std::string& hostFunction) {
      // Whenever the armed host function is called, the current nested event runs and must make no
      // calls to the host.
      host.whenCalled[hostFunction] = [&] {
        const std::vector<std::string> calls = moduleCallsDuring(scene, nested->act);
        EXPECT_TRUE(calls.empty())
            << nested->name << " at " << hostFunction << " made a call to " << calls.front();
      };
    };
    // Assertions that end the steps need a function of their own.
    [&] {
      // The loop stops at the first failure, so the later steps do not pile on further failures.
      for (int step = 0; step < 300 && !HasFailure(); ++step) {
        // nested is picked before arming, and the hook reads it only when it fires.
        nested = &kNestedEvents[random() % std::size(kNestedEvents)];
        scene.nestAt(kPlacesOfNesting[random() % std::size(kPlacesOfNesting)]);
        kUserActions[random() % std::size(kUserActions)](scene, random);
        // Clears the armed hook, so a place the action never reached cannot fire in the next step.
        host.whenCalled.clear();
        expectTheViewedFileShown(scene);
        ASSERT_TRUE(host.faults.empty()) << "step " << step << ": " << host.faults.front();
        // The viewed file must stay byte for byte as written after every step.
        ASSERT_EQ(readBytes(viewed), viewedBytes) << "step " << step;
      }
    }();
    return 0;
  });
  EXPECT_FALSE(fs::exists(output + ".second"));
}

}  // namespace
