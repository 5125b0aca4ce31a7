// A host that breaks its contract: values outside a control's range, or none
// at all; controls and table entries it could not give; a second activation
// from inside the first; calls after the panel has closed; texts without their
// end. The viewer refuses or recovers, and the host's process lives on.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/codes.h"
#include "tests/acceptance/viewer_actions.h"

namespace fs = std::filesystem;

namespace {

// Returned by a dialog driver to confirm the dialog.
constexpr int kConfirm = 1;
// The two lines of the error box shown when the viewer's panel cannot be built.
const char kPanelRefusedText[] = "Hexlume couldn't create its panel,";
const char kPanelRefusedLine[] = "not sure why.";

// 2,000 bytes that say where they are: byte i holds i modulo 251.
std::string countingBytes() {
  std::string bytes;
  // The cycle of 251 puts each value at a known place: byte 65 holds 65 and byte 300 holds 49, so
  // the pair 0x41 0x42 recurs every 251 bytes, at 65, 316, 567 and on up to 1822.
  for (int i = 0; i < 2000; ++i) bytes += static_cast<char>(i % 251);
  return bytes;
}

// The offset the second row of the page starts at: the bytes a row holds.
int64_t rowWidthShown(sim::Panel& panel) { return std::stoll(shownPage(panel).offsets.text.at(1)); }

// 'p', and the dialog confirmed with the output and whatever else it holds.
void printTo(sim::Panel& panel, const std::string& output) {
  sim::queueDriver(sim::currentHost(), [output](sim::Panel& dialog) {
    // Only the file name is set; confirming keeps every other choice as the dialog shows it, which
    // the PrintChoicesOf5 case relies on.
    sim::setText(*sim::findControlByLabel(dialog, "File"), output);
    return kConfirm;
  });
  sim::pressKey(panel, 'p');
}

// ---- What the host reports for a control's value ----------------------------------------

struct Report {
  // Names the test instance and is what PrintTo writes.
  const char* name;
  // Shown through SCOPED_TRACE to say what the user would see.
  const char* userSees;
  std::optional<int> value;  // none: the host writes nothing back
  // Makes the viewer read the control's value while the host reports the case's value.
  std::function<void(sim::Panel&)> act;
  // Checks the outcome after the host reports values truthfully again.
  std::function<void(sim::Panel&, const std::string& output)> expect;
};

std::function<void(sim::Panel&)> fire(ViewerControl which) {
  // Raises the control's event without setting a value, so the viewer reads whatever the host
  // reports.
  return [which](sim::Panel& panel) { sim::fireEvent(viewerControl(panel, which)); };
}

std::function<void(sim::Panel&, const std::string&)> rowsOf(int64_t bytes) {
  // Expects rows of the given width, read from the second row's offset.
  return [bytes](sim::Panel& panel, const std::string&) { EXPECT_EQ(rowWidthShown(panel), bytes); };
}

// The control reads as `value`: choosing that value now changes nothing on the page.
std::function<void(sim::Panel&, const std::string&)> readsAs(ViewerControl which, int value) {
  return [which, value](sim::Panel& panel, const std::string&) {
    // If the viewer already held `value`, choosing it draws nothing; that count is compared here.
    const size_t drawn = drawingCalls(sim::currentHost());
    sim::changeValue(viewerControl(panel, which), value);
    EXPECT_EQ(drawingCalls(sim::currentHost()), drawn) << "the stored value was another";
  };
}

// Reports out of range are pulled to the nearest end: 17 columns give 16, 0 and -40 give 1, type 9
// gives 4, byte order 5 gives 1, and a scroll of 5000 gives the last page at 2000 - 512 = 1488.
const Report kReports[] = {
    {"ColumnsOf17", "rows of 16 bytes, the most a row holds", 17, fire(kColumnsSlider), rowsOf(16)},
    {"ColumnsOf0", "rows of 1 byte, and the whole file prints a byte a line", 0,
     fire(kColumnsSlider),
     [](sim::Panel& panel, const std::string& output) {
       EXPECT_EQ(rowWidthShown(panel), 1);
       sim::queueDriver(sim::currentHost(), [output](sim::Panel& dialog) {
         sim::setText(*sim::findControlByLabel(dialog, "File"), output);
         // With rows of 1 byte, range 1 should print each of the 2000 bytes on a line of its own.
         sim::setValue(*sim::findControlByLabel(dialog, "Range"), 1);
         return kConfirm;
       });
       sim::pressKey(panel, 'p');
       // One line more than the bytes, 2001, the extra one being the heading.
       EXPECT_EQ(linesOf(output).size(), 1u + 2000u);
     }},
    {"NegativeColumns", "rows of 1 byte", -40, fire(kColumnsSlider), rowsOf(1)},
    {"ColumnsNotWritten", "a read that writes nothing reads as 0: rows of 1 byte", std::nullopt,
     fire(kColumnsSlider), rowsOf(1)},
    {"TypeOf9", "the last type, Double", 9, fire(kTypePopup), readsAs(kTypePopup, 4)},
    {"TypeNotWritten", "a read that writes nothing reads as the first type, Byte", std::nullopt,
     [](sim::Panel& panel) {
       // Reads are real for this change, so the type becomes 2 and falling back to the first type
       // is a visible change.
       sim::currentHost().valueReadsWriteNothing = false;
       sim::changeValue(viewerControl(panel, kTypePopup), 2);
       sim::currentHost().valueReadsWriteNothing = true;
       // Now the read writes nothing back, and the viewer should take the first type, 0.
       sim::fireEvent(viewerControl(panel, kTypePopup));
     },
     readsAs(kTypePopup, 0)},
    {"ByteOrderOf5", "the last byte order, Motorola", 5, fire(kByteOrderPopup),
     readsAs(kByteOrderPopup, 1)},
    {"ScrollOf5000", "the last page", 5000, fire(kScrollSlider),
     [](sim::Panel& panel, const std::string&) { EXPECT_EQ(shownOffset(panel), 2000 - 512); }},
    {"SearchModeOf9", "the last mode, Current: for Byte the text is read as hexadecimal bytes", 9,
     [](sim::Panel& panel) {
       // In Byte type with the last mode the text is hexadecimal bytes; bytes 65 and 66 hold 0x41
       // and 0x42, so the first hit is at 65.
       sim::setText(viewerControl(panel, kSearchField), "41 42");
       sim::fireEvent(viewerControl(panel, kSearchButton));
     },
     [](sim::Panel& panel, const std::string&) { EXPECT_EQ(shownOffset(panel), 65); }},
    {"PrintChoicesOf5",
     "each choice reads as its last item: the search's hits, appended, the search mode Current", 5,
     [](sim::Panel& panel) {
       const std::string output = testPath("reported-print.txt");
       // A line already in the output shows whether the print appended to it or replaced it.
       std::ofstream(output) << "kept\n";
       sim::setText(viewerControl(panel, kSearchField), "41 42");
       printTo(panel, output);
     },
     [](sim::Panel&, const std::string&) {
       // The kept line, then every hit of 0x41 0x42, 251 bytes apart from 65 to 1822.
       EXPECT_EQ(linesOf(testPath("reported-print.txt")),
                 (std::vector<std::string>{"kept", "65", "316", "567", "818", "1069", "1320",
                                           "1571", "1822"}));
     }},
};

// Gives googletest the case's name when it prints a parameter.
void PrintTo(const Report& report, std::ostream* out) { *out << report.name; }

class ReportedValueTest : public ViewerTest, public ::testing::WithParamInterface<Report> {};

TEST_P(ReportedValueTest, IsKeptWithinTheControlsRange) {
  const Report& report = GetParam();
  SCOPED_TRACE(report.userSees);
  // Each case views its own file, named after the case.
  const std::string viewed = writeTestFile(std::string("reported-") + report.name, countingBytes());
  const std::string output = testPath(std::string("reported-") + report.name + ".txt");
  EXPECT_EQ(runViewer([&](sim::Panel& panel) {
              openInViewer(panel, viewed);
              // The host reports the case's value only after the open, so the open itself reads
              // true values.
              host.reportedValue = report.value;
              // Without a value, the host's reads write nothing back.
              host.valueReadsWriteNothing = !report.value;
              report.act(panel);
              // True reports are restored before the checks, so they read what the viewer stored.
              host.reportedValue.reset();
              host.valueReadsWriteNothing = false;
              report.expect(panel, output);
              return 0;
            }),
            0);
  // googletest streams the message only when the check fails, so front() is reached only when a
  // message is there.
  EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

INSTANTIATE_TEST_SUITE_P(HostReports, ReportedValueTest, ::testing::ValuesIn(kReports),
                         [](const ::testing::TestParamInfo<Report>& param) {
                           return std::string(param.param.name);
                         });

// ---- Controls the host could not make ----------------------------------------------------

class RefusedViewerControlTest : public ViewerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedViewerControlTest, ShowsTheErrorBoxAndLeavesNothingBehind) {
  // Refuses the control with this creation index on the panel titled Hexlume.
  host.controlRefusals.push_back({"Hexlume", GetParam()});
  // The activation still returns 0 when its panel cannot be built.
  EXPECT_EQ(runViewer(), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TRUE(host.messages[0].error);
  EXPECT_EQ(host.messages[0].text, kPanelRefusedText);
  EXPECT_EQ(host.messages[0].secondLine, kPanelRefusedLine);
  // The panel is never opened and is destroyed exactly once, as is every raster made for it.
  EXPECT_TRUE(sim::callsTo(host, "panel.open").empty());
  ASSERT_EQ(host.panels.size(), 1u);
  EXPECT_EQ(host.panels[0]->destroyCount, 1);
  for (const auto& raster : host.rasters) EXPECT_EQ(raster->destroyCount, 1);
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

// One instance per viewer control, from 0 to kViewerControlCount - 1.
INSTANTIATE_TEST_SUITE_P(EachControl, RefusedViewerControlTest,
                         ::testing::Range(0, static_cast<int>(kViewerControlCount)));

class RefusedDialogControlTest : public ViewerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedDialogControlTest, PrintsNothingAndDestroysTheDialog) {
  const std::string viewed = writeTestFile("refused-dialog.bin", countingBytes());
  const std::string output = testPath("refused-dialog-" + std::to_string(GetParam()) + ".txt");
  // Refuses one control of the print dialog instead.
  host.controlRefusals.push_back({"Print to File", GetParam()});
  // A print that went ahead anyway would write the name the dialog starts
  // with, which is relative: into the working folder.
  const fs::path workingFolder = testFolder("refused-dialog-cwd-" + std::to_string(GetParam()));
  // The run happens inside an empty folder and moves back afterwards, so a stray relative write
  // would show up in that folder.
  const fs::path previousFolder = fs::current_path();
  fs::current_path(workingFolder);
  EXPECT_EQ(runViewer([&](sim::Panel& panel) {
              openInViewer(panel, viewed);
              printTo(panel, output);
              host.drivers.clear();  // the confirmation nobody was asked for
              sim::pressKey(panel, kKeyPageDown);
              // A page down that still moves to 512 shows the viewer carried on after the refused
              // dialog.
              EXPECT_EQ(shownOffset(panel), 512) << "the viewer stopped";
              return 0;
            }),
            0);
  fs::current_path(previousFolder);
  EXPECT_FALSE(fs::exists(output));
  EXPECT_TRUE(fs::is_empty(workingFolder)) << "a file was written into the working folder";
  // The second panel is the dialog: made, never opened and destroyed once.
  ASSERT_EQ(host.panels.size(), 2u);
  EXPECT_EQ(host.panels[1]->title, "Print to File");
  EXPECT_EQ(host.panels[1]->openCount, 0);
  EXPECT_EQ(host.panels[1]->destroyCount, 1);
  EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

// Indexes 0 to 7 of the dialog's controls.
INSTANTIATE_TEST_SUITE_P(EachControl, RefusedDialogControlTest, ::testing::Range(0, 8));

// ---- Empty entries in the host's tables -------------------------------------------------

struct EmptyEntry {
  const char* name;
  // Clears one entry of the host's function tables before the run.
  std::function<void(sim::Host&)> empty;
};

const EmptyEntry kEmptyEntries[] = {
    {"MessageInfo", [](sim::Host& host) { host.messageFuncs.info = nullptr; }},
    {"MessageError", [](sim::Host& host) { host.messageFuncs.error = nullptr; }},
    {"RasterDrawPixel", [](sim::Host& host) { host.rasterFuncs.drawPixel = nullptr; }},
    {"RasterDrawRGBPixel", [](sim::Host& host) { host.rasterFuncs.drawRGBPixel = nullptr; }},
    {"RasterDrawBox", [](sim::Host& host) { host.rasterFuncs.drawBox = nullptr; }},
    {"RasterCreate", [](sim::Host& host) { host.rasterFuncs.create = nullptr; }},
    {"RasterDestroy", [](sim::Host& host) { host.rasterFuncs.destroy = nullptr; }},
    {"RasterBlitPanel", [](sim::Host& host) { host.rasterFuncs.blitPanel = nullptr; }},
    {"PanelCreate", [](sim::Host& host) { host.panelFuncs.create = nullptr; }},
    {"PanelDestroy", [](sim::Host& host) { host.panelFuncs.destroy = nullptr; }},
    {"PanelOpen", [](sim::Host& host) { host.panelFuncs.open = nullptr; }},
    {"PanelSet", [](sim::Host& host) { host.panelFuncs.set = nullptr; }},
    {"PanelAddControl", [](sim::Host& host) { host.panelFuncs.addControl = nullptr; }},
    {"PanelDrawFuncs", [](sim::Host& host) { host.panelFuncs.drawFuncs = nullptr; }},
    {"DrawBox", [](sim::Host& host) { host.drawFuncs.drawBox = nullptr; }},
};

void PrintTo(const EmptyEntry& entry, std::ostream* out) { *out << entry.name; }

class EmptyEntryTest : public ViewerTest, public ::testing::WithParamInterface<EmptyEntry> {};

TEST_P(EmptyEntryTest, GivesTwoSilentlyAsForAMissingService) {
  GetParam().empty(host);
  // Each cleared entry ends the activation with 2 before any box, panel or raster is made.
  EXPECT_EQ(runViewer(), 2);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.panels.empty());
  EXPECT_TRUE(host.rasters.empty());
}

INSTANTIATE_TEST_SUITE_P(EachEntry, EmptyEntryTest, ::testing::ValuesIn(kEmptyEntries),
                         [](const ::testing::TestParamInfo<EmptyEntry>& param) {
                           return std::string(param.param.name);
                         });

// ---- A second activation from inside the first ------------------------------------------

TEST_F(ViewerTest, SecondActivationWhileOpenIsRefusedAndTheOpenPanelGoesOn) {
  const std::string viewed = writeTestFile("nested.bin", countingBytes());
  // Stays -1 unless the nested activation runs, so a run that never nests fails the check.
  int nestedResult = -1;
  // When the viewer asks for a file, a second activation runs inside that request while the first
  // panel is open.
  host.whenCalled["fileRequest"] = [&] {
    nestedResult = sim::activate(host, module, "CommandSequence", "Hexlume");
  };
  EXPECT_EQ(runViewer([&](sim::Panel& panel) {
              openInViewer(panel, viewed);
              sim::pressKey(panel, kKeyPageDown);
              EXPECT_EQ(shownOffset(panel), 512);
              return 0;
            }),
            0);
  // The nested activation returns 0 after its error box, and the first panel still took the page
  // down.
  EXPECT_EQ(nestedResult, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TRUE(host.messages[0].error);
  EXPECT_EQ(host.messages[0].text, "Hexlume is already open");
  ASSERT_EQ(host.panels.size(), 1u);
  // One panel, destroyed once, and the viewed file is no longer open once the outer run ends.
  EXPECT_EQ(host.panels[0]->destroyCount, 1);
  for (const auto& raster : host.rasters) EXPECT_EQ(raster->destroyCount, 1);
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  EXPECT_FALSE(sim::isFileOpenInProcess(viewed));
}

// ---- Calls after the panel has closed ----------------------------------------------------

struct LateCall {
  const char* name;
  // Acts on the closed panel with the viewed file's name at hand.
  std::function<void(sim::Panel&, const std::string& viewed)> call;
};

// One entry for each way the host could call in after the close: canvas draws, value and text
// changes, a key and the hook.
const LateCall kLateCalls[] = {
    {"IconCanvasDrawn",
     [](sim::Panel& panel, const std::string&) {
       sim::drawCanvas(viewerControl(panel, kIconCanvas));
     }},
    {"DumpCanvasDrawn",
     [](sim::Panel& panel, const std::string&) {
       sim::drawCanvas(viewerControl(panel, kDumpCanvas));
     }},
    {"ColumnsChanged",
     [](sim::Panel& panel, const std::string&) {
       sim::changeValue(viewerControl(panel, kColumnsSlider), 8);
     }},
    {"TypeChanged",
     [](sim::Panel& panel, const std::string&) {
       sim::changeValue(viewerControl(panel, kTypePopup), 2);
     }},
    {"FileNameConfirmed",
     [](sim::Panel& panel, const std::string& viewed) {
       sim::changeText(viewerControl(panel, kFileNameField), viewed);
     }},
    {"KeyPressed", [](sim::Panel& panel, const std::string&) { sim::pressKey(panel, 'w'); }},
    {"HookCalled", [](sim::Panel& panel, const std::string&) { sim::firePanelHook(panel); }},
};

void PrintTo(const LateCall& late, std::ostream* out) { *out << late.name; }

class LateCallTest : public ViewerTest, public ::testing::WithParamInterface<LateCall> {};

TEST_P(LateCallTest, DoesNothingAndTheNextActivationStartsAsLeft) {
  const std::string viewed = writeTestFile("late.bin", countingBytes());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, viewed);
    return 0;
  });
  // Calls recorded from here on come after the panel closed; only the host's own calls, whose
  // names start with host., are allowed.
  const size_t before = host.calls.size();
  // A file answer is queued so that a late call asking for a file would be given one and could
  // reopen it; it is dropped afterwards.
  sim::queueFileAnswer(host, 1, viewed);
  // The closed panel stays held by the host, so the late call has a target.
  GetParam().call(*host.panels.at(0), viewed);
  host.fileAnswers.clear();
  for (size_t i = before; i < host.calls.size(); ++i)
    if (host.calls[i].function.rfind("host.", 0) != 0)
      ADD_FAILURE() << "the module called " << host.calls[i].function << " after its panel closed";
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  EXPECT_FALSE(sim::isFileOpenInProcess(viewed));

  // The late changes, 8 columns or type 2, must not carry over: the next panel starts at 16
  // columns and the first type.
  runViewer([&](sim::Panel& panel) {
    EXPECT_EQ(valueOf(panel, kColumnsSlider), 16);
    EXPECT_EQ(valueOf(panel, kTypePopup), 0);
    openInViewer(panel, viewed);
    EXPECT_EQ(rowWidthShown(panel), 16);
    return 0;
  });
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

INSTANTIATE_TEST_SUITE_P(AfterClose, LateCallTest, ::testing::ValuesIn(kLateCalls),
                         [](const ::testing::TestParamInfo<LateCall>& param) {
                           return std::string(param.param.name);
                         });

// ---- Texts and lengths -------------------------------------------------------------------

TEST_F(ViewerTest, UnendedFolderFromTheHostIsReadNoFurtherThanTheBuffer) {
  // A 255-character folder with no end: one less than the 256-byte buffer, so a read that stops at
  // the buffer returns it whole.
  host.contentFolder = "/" + std::string(254, 'f');
  host.unterminatedTexts = true;
  runViewer([&](sim::Panel& panel) {
    sim::queueFileAnswer(host, -1, std::nullopt);
    sim::firePanelHook(panel);
    return 0;
  });
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].path, *host.contentFolder);
}

TEST_F(ViewerTest, DateIsHandedOverWithRoomForItsEnd) {
  const std::string viewed = writeTestFile("dated.bin", "dated");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, viewed);
    // The date shown is 18 characters long.
    EXPECT_EQ(textOf(panel, kDateInfo).size(), 18u);
    return 0;
  });
  std::vector<long long> lengths;
  // The viewer sets the date control's value with code 4; the call's second number is the length
  // handed over.
  for (const sim::HostCall* call : sim::callsTo(host, "control.set"))
    if (call->panel == 0 && call->control == kDateInfo && call->numbers.at(0) == 4)
      lengths.push_back(call->numbers.at(1));
  // 24 bytes for an 18-character date, more than the one extra its end needs.
  EXPECT_EQ(lengths, std::vector<long long>{24});
}

}  // namespace
