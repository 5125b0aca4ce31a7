// Temporary files that belong to the running test alone, so tests can run
// side by side in separate processes.
#pragma once

#include <gtest/gtest.h>

#include <string>

inline std::string testPath(const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
  for (char& c : owner)
    if (c == '/') c = '_';
  return ::testing::TempDir() + "hexlume." + owner + "." + name;
}
