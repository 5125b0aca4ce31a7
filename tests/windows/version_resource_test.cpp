// The version resource of the plug-in file and of the command, read through
// the calls Explorer makes for a file's Properties, Details tab.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

struct ReleasedFile {
  const char* name;
  const char* path;
  const char* description;
};

std::vector<char> versionInfoOf(const char* path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  std::vector<char> info(size);
  // The vector comes back empty when the file has no version resource or it cannot be read, which
  // the test treats as failure.
  if (size == 0 || !GetFileVersionInfoA(path, 0, size, info.data())) info.clear();
  return info;
}

std::string stringValue(std::vector<char>& info, const char* name) {
  // 040904B0 is the US English, Unicode block of the string table, where the strings must be
  // stored.
  std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
  char* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
    return "(none)";
  // length counts the terminating null, so one character is dropped; a zero length gives an empty
  // string.
  return std::string(value, length > 0 ? length - 1 : 0);
}

class VersionResource : public testing::TestWithParam<ReleasedFile> {};

TEST_P(VersionResource, NamesTheProductItsRoleAndTheProjectVersion) {
  std::vector<char> info = versionInfoOf(GetParam().path);
  ASSERT_FALSE(info.empty()) << GetParam().path << " carries no version resource";
  EXPECT_EQ(stringValue(info, "ProductName"), "Hexlume");
  EXPECT_EQ(stringValue(info, "FileDescription"), GetParam().description);
  EXPECT_EQ(stringValue(info, "FileVersion"), HEXLUME_VERSION);
  EXPECT_EQ(stringValue(info, "ProductVersion"), HEXLUME_VERSION);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root key "\\" returns the fixed block of numbers rather than a string.
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  // Only major, minor and the third number are compared; the low word of dwFileVersionLS is not
  // checked.
  std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                        std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                        std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, HEXLUME_VERSION) << "the version Explorer sorts and compares by";
}

// Both released files run the same checks, and each instance is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    ReleasedFiles, VersionResource,
    testing::Values(ReleasedFile{"PluginFile", HEXLUME_MODULE_PATH,
                                 "Hexlume file viewer plug-in for LightWave 3D"},
                    ReleasedFile{"Command", HEXLUME_COMMAND_PATH,
                                 "Hexlume command: the viewer plug-in run from the command line"}),
    [](const testing::TestParamInfo<ReleasedFile>& file) { return file.param.name; });

}  // namespace
