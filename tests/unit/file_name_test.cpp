#include "state/file_name.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileName, ReadsAsUtf8OnlyWhenValidAndNotPlainAscii) {
  struct Case {
    const char* name;
    bool utf8;
    const char* why;
  } const cases[] = {
      {"plain.bin", false, "ASCII reads the same either way"},
      {"", false, "empty"},
      {"caf\xC3\xA9.bin", true, "é in UTF-8"},
      {"caf\xE9.bin", false, "é in the Western ANSI code page"},
      {"M\xFCller \xC4nderung.lwo", false, "umlauts in the Western ANSI code page"},
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.lws", true, "Cyrillic"},
      {"\xE5\x9C\xBA\xE6\x99\xAF.lwo", true, "Chinese"},
      {"\xF0\x9F\x8E\xA8.bin", true, "an emoji, four bytes"},
      {"caf\xC3\x83\xC2\xA9.bin", true, "Ã© in UTF-8"},
      {"\xC0\xAF", false, "an overlong slash"},
      {"\xE0\x80\xAF", false, "an overlong slash in three bytes"},
      {"\xF0\x80\x80\xAF", false, "an overlong slash in four bytes"},
      {"\xED\xA0\x80", false, "a lone surrogate"},
      {"\xF4\x90\x80\x80", false, "past U+10FFFF"},
      {"\xF5\x80\x80\x80", false, "a lead byte no sequence has"},
      {"\xE2\x82", false, "a sequence cut by the end"},
      {"\xE2\x82\xAC\x80", false, "a stray continuation byte"},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true, "the last values of three and four bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(readsAsUtf8(c.name), c.utf8) << c.why;
}

#if defined(_WIN32)
#include <windows.h>

TEST(FileName, WideNameComesFromUtf8OrTheAnsiCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is not Western (1252)";
  struct Case {
    const char* name;
    std::wstring wide;
  } const cases[] = {
      {"plain.bin", L"plain.bin"},
      {"caf\xC3\xA9.bin", L"caf\u00E9.bin"},
      {"caf\xE9.bin", L"caf\u00E9.bin"},
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.lws", L"\u041E\u0442\u0447\u0451\u0442.lws"},
      {"\xF0\x9F\x8E\xA8.bin", L"\U0001F3A8.bin"},
      {"\xC3\xA9\xE9", L"\u00C3\u00A9\u00E9"},
  };
  for (const Case& c : cases) {
    wchar_t wide[16];
    ASSERT_TRUE(toWideName(c.name, wide, 16)) << c.name;
    EXPECT_EQ(std::wstring(wide), c.wide) << c.name;
  }
}

TEST(FileName, WideNameThatDoesNotFitIsRefused) {
  wchar_t wide[4];
  EXPECT_TRUE(toWideName("abc", wide, 4));
  EXPECT_FALSE(toWideName("abcd", wide, 4));
}
#endif
