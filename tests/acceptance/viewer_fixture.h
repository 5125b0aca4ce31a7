// A fresh module in a fresh stand-in host for each test, and the viewer's
// controls by their creation order.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sim/host.h"
#include "tests/test_files.h"

// Controls of the viewer panel, in the order the module adds them.
enum ViewerControl {
  kFileNameField,
  kDumpCanvas,
  kDateInfo,
  kTypePopup,
  kUnsignedToggle,
  kByteOrderPopup,
  kColumnsSlider,
  kJumpField,
  kSearchButton,
  kModInfo,
  kScrollSlider,
  kSizeInfo,
  kJumpModePopup,
  kSearchField,
  kSearchModePopup,
  kIconCanvas,
  kNewButton,
  kInfoRow,  // the row below the seventeen: the chunk line and the values
  kViewerControlCount
};

inline sim::Control& viewerControl(sim::Panel& panel, ViewerControl which) {
  return *panel.controls.at(which);
}

class ViewerTest : public ::testing::Test {
 protected:
  sim::Host host;
  sim::Module module = sim::loadModule(HEXLUME_MODULE_PATH);

  void SetUp() override { ASSERT_TRUE(module.descriptor) << module.error; }

  // One viewing period from the LayoutGeneric entry; the driver runs while the panel is open.
  int runViewer(sim::Driver driver = nullptr) {
    if (driver) sim::queueDriver(host, std::move(driver));
    return sim::activate(host, module, "LayoutGeneric", "Hexlume");
  }

  // Opens a file the way a user does: the panel hook, answered by the requester.
  static void openInViewer(sim::Panel& panel, const std::string& path) {
    sim::queueFileAnswer(sim::currentHost(), 1, path);
    sim::firePanelHook(panel);
  }

  // A file of the given bytes in the test's temporary folder.
  static std::string writeTestFile(const std::string& name, const std::string& bytes) {
    std::string path = testPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};
