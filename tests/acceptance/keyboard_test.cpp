// Keyboard commands: each key sets its control as a user would and lets the
// control's handler decide whether the page is drawn again.
#include <string>

#include "tests/acceptance/viewer_actions.h"

namespace {

class KeyboardTest : public ViewerTest {
 protected:
  // Every byte is 0x01, so a 16-bit word reads 257 (0x0101) in either byte order, the value the
  // type and unsigned tests check.
  std::string path = writeTestFile("keys.bin", std::string(4096, '\x01'));

  // Opens path before the steps run, so each test starts with the file shown; the callback then
  // returns 0 to runViewer.
  template <typename Steps>
  void withFile(Steps steps) {
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      steps(panel);
      return 0;
    });
  }

  // Whether pressing the key drew anything.
  bool keyRedraws(sim::Panel& panel, int key) {
    // Counts the host's drawing calls around one key press; any difference means the key's handler
    // drew the page.
    size_t before = drawingCalls(host);
    sim::pressKey(panel, key);
    return drawingCalls(host) != before;
  }
};

TEST_F(KeyboardTest, TypeKeyRedrawsOnlyWhenTheTypeChanges) {
  withFile([&](sim::Panel& panel) {
    // 'b' picks type 0, which is already chosen, so nothing is drawn; 'w' then picks type 1 and
    // redraws, showing 257 as the first word.
    EXPECT_FALSE(keyRedraws(panel, 'b'));
    EXPECT_EQ(valueOf(panel, kTypePopup), 0);
    EXPECT_TRUE(keyRedraws(panel, 'w'));
    EXPECT_EQ(valueOf(panel, kTypePopup), 1);
    EXPECT_EQ(shownPage(panel).values.text[0].substr(0, 6), "   257");
    // A key that sets its popup to the value it already holds draws nothing; the same holds for
    // 'm' once the byte order is 1.
    EXPECT_FALSE(keyRedraws(panel, 'w'));
    EXPECT_TRUE(keyRedraws(panel, 'm'));
    EXPECT_EQ(valueOf(panel, kByteOrderPopup), 1);
    EXPECT_FALSE(keyRedraws(panel, 'm'));
  });
}

TEST_F(KeyboardTest, EveryTypeAndOrderKeySetsItsPopup) {
  // Each row names a key, the popup it sets and the value that popup then holds; the rows run in
  // order on one open file.
  const struct {
    int key;
    ViewerControl control;
    int value;
  } cases[] = {
      {'l', kTypePopup, 2},       {'f', kTypePopup, 3},       {'d', kTypePopup, 4},
      {'b', kTypePopup, 0},       {'m', kByteOrderPopup, 1},  {'i', kByteOrderPopup, 0},
      {'-', kJumpModePopup, 2},   {'+', kJumpModePopup, 1},   {'*', kJumpModePopup, 0},
      {'c', kSearchModePopup, 2}, {'h', kSearchModePopup, 1}, {'t', kSearchModePopup, 0},
  };
  withFile([&](sim::Panel& panel) {
    for (const auto& c : cases) {
      sim::pressKey(panel, c.key);
      EXPECT_EQ(valueOf(panel, c.control), c.value) << static_cast<char>(c.key);
    }
  });
}

TEST_F(KeyboardTest, ModeKeysOnlySetThePopup) {
  withFile([&](sim::Panel& panel) {
    // Jump and search mode keys change only their popups; none of them draws.
    const int keys[] = {'*', '+', '-', 't', 'h', 'c'};
    for (int key : keys) EXPECT_FALSE(keyRedraws(panel, key)) << static_cast<char>(key);
  });
}

TEST_F(KeyboardTest, RowWidthKeysStopAtOneAndSixteen) {
  withFile([&](sim::Panel& panel) {
    // '.' widens the rows, but 16 columns is the widest, so it does nothing here.
    EXPECT_FALSE(keyRedraws(panel, '.'));
    EXPECT_EQ(valueOf(panel, kColumnsSlider), 16);
    size_t boxes = dumpCanvasBoxes(host, panel);
    // ',' narrows the rows to 15; the canvas dump then counts two more boxes, the erased values
    // and printable columns.
    sim::pressKey(panel, ',');
    EXPECT_EQ(valueOf(panel, kColumnsSlider), 15);
    EXPECT_EQ(dumpCanvasBoxes(host, panel), boxes + 2)
        << "narrower rows erase the values and printable columns first";
    sim::CanvasPage page = shownPage(panel);
    // At 15 bytes a row, row 1 starts at 15 and row 31 at 31 × 15 = 465.
    EXPECT_EQ(page.offsets.text[1], "        15");
    EXPECT_EQ(page.offsets.text[31], "       465");
    boxes = dumpCanvasBoxes(host, panel);
    sim::pressKey(panel, '.');
    EXPECT_EQ(dumpCanvasBoxes(host, panel), boxes) << "wider rows erase nothing";
    // One ',' returns to 15 columns, and fourteen more reach 1, where the next ',' is refused
    // without drawing.
    sim::pressKey(panel, ',');
    for (int i = 0; i < 14; ++i) sim::pressKey(panel, ',');
    EXPECT_EQ(valueOf(panel, kColumnsSlider), 1);
    EXPECT_FALSE(keyRedraws(panel, ','));
    EXPECT_EQ(valueOf(panel, kColumnsSlider), 1);
    // At one byte a row, row 31 is at offset 31.
    EXPECT_EQ(shownPage(panel).offsets.text[31], "        31");
  });
}

TEST_F(KeyboardTest, JumpKeyUsesTheJumpModeKeys) {
  withFile([&](sim::Panel& panel) {
    // From 50 with "10" in the jump field, the '-' mode moves back to 40; the '*' mode then jumps
    // straight to 10.
    jumpTo(panel, 50);
    sim::setText(viewerControl(panel, kJumpField), "10");
    sim::pressKey(panel, '-');
    sim::pressKey(panel, 'j');
    EXPECT_EQ(shownOffset(panel), 40);
    sim::pressKey(panel, '*');
    sim::pressKey(panel, 'j');
    EXPECT_EQ(shownOffset(panel), 10);
  });
}

TEST_F(KeyboardTest, UnsignedKeyKeepsToggleAndReadingInStep) {
  withFile([&](sim::Panel& panel) {
    // After switching to words at offset 0, two 'u' presses return the toggle to 0 and the reading
    // to signed 257.
    sim::pressKey(panel, 'w');
    jumpTo(panel, 0);
    sim::pressKey(panel, 'u');
    EXPECT_EQ(valueOf(panel, kUnsignedToggle), 1);
    sim::pressKey(panel, 'u');
    EXPECT_EQ(valueOf(panel, kUnsignedToggle), 0);
    EXPECT_EQ(shownPage(panel).values.text[0].substr(0, 6), "   257");
  });
}

TEST_F(KeyboardTest, UnsignedKeyShowsWordsAsUnsigned) {
  // Two 0xFF bytes form one word: -1 read as signed, 65535 read as unsigned.
  std::string negative = writeTestFile("keys_negative.bin", "\xFF\xFF");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, negative);
    sim::pressKey(panel, 'w');
    EXPECT_EQ(shownPage(panel).values.text[0].substr(0, 6), "    -1");
    sim::pressKey(panel, 'u');
    EXPECT_EQ(shownPage(panel).values.text[0].substr(0, 6), " 65535");
    return 0;
  });
}

TEST_F(KeyboardTest, UnknownKeysDoNothing) {
  withFile([&](sim::Panel& panel) {
    // Uppercase letters, a digit, 'z' and 0x1050 match no command, so nothing is drawn or set.
    const int keys[] = {'B', 'U', '0', 'W', 'z', 0x1050};
    for (int key : keys) EXPECT_FALSE(keyRedraws(panel, key)) << key;
    EXPECT_EQ(valueOf(panel, kTypePopup), 0);
    EXPECT_EQ(valueOf(panel, kUnsignedToggle), 0);
  });
}

TEST_F(KeyboardTest, OnlyTheLowSixteenBitsOfTheCodeCount) {
  withFile([&](sim::Panel& panel) {
    // Only the low 16 bits of a code count: 0x31043 acts as 0x1043 and moves the shown offset to
    // 512, and 0x10000 | 'w' acts as 'w'.
    sim::pressKey(panel, 0x30000 | 0x1043);
    EXPECT_EQ(shownOffset(panel), 512);
    sim::pressKey(panel, 0x10000 | 'w');
    EXPECT_EQ(valueOf(panel, kTypePopup), 1);
  });
}

TEST_F(KeyboardTest, NoKeyWorksWithoutAFile) {
  runViewer([&](sim::Panel& panel) {
    size_t drawn = drawingCalls(host);
    // Without a file, none of these keys draws, changes a control or opens a print dialog.
    const int keys[] = {'w', 'u', ',', '.', 'm', '-', 'h', 'j', 'n', 'p', 's', 0x1043, 0x1041};
    for (int key : keys) sim::pressKey(panel, key);
    EXPECT_EQ(drawingCalls(host), drawn);
    EXPECT_EQ(valueOf(panel, kTypePopup), 0);
    EXPECT_EQ(valueOf(panel, kColumnsSlider), 16);
    EXPECT_EQ(valueOf(panel, kJumpModePopup), 0);
    EXPECT_EQ(host.panels.size(), 1u) << "no print dialog";
    return 0;
  });
  // Checked after runViewer returns, to show that no key asked the host for a file.
  EXPECT_TRUE(host.fileRequests.empty());
}

}  // namespace
