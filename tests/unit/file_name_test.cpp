/*
 * Checks the name helpers against tables of names and their expected readings, reporting each
 * failing case's name or reason. On every platform it checks when a byte name is taken as UTF-8.
 * On Windows it also checks conversion to wide names from UTF-8 or a code page, the second reading
 * a name may have, refusal of names too long for the buffer, and the recognition of device names
 * and of colons that name an alternate stream.
 */
#include "state/file_name.h"

#include <gtest/gtest.h>

#include <string>

// Plain ASCII and the empty name count as not UTF-8 because they read the same either way; the
// table expects true only for well-formed multi-byte sequences, and false for overlong forms,
// surrogates, values past U+10FFFF, and cut or stray bytes.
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
  // The expected wide strings for names that are not UTF-8 assume the Western code page, so on
  // another machine the test skips rather than fails.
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
    // Sixteen wide characters hold every name here, so a refusal is itself a failure, and ASSERT
    // stops at the first one.
    ASSERT_TRUE(toWideName(c.name, wide, 16)) << c.name;
    EXPECT_EQ(std::wstring(wide), c.wide) << c.name;
  }
}

// The code page is the one of the machine the name comes from, so each row
// names its own; the readings do not depend on the code page of this one.
TEST(FileName, NameReadsAsUtf8OrStrictlyInTheCodePageWithItsOtherReading) {
  // reads is whether readWideName accepts the name; wide is its first reading; other is the second
  // reading, empty when the name has only one; why labels the failure.
  struct Case {
    const char* name;
    unsigned codePage;
    bool reads;
    std::wstring wide, other;
    const char* why;
  } const cases[] = {
      {"plain.bin", 1252, true, L"plain.bin", L"", "ASCII reads one way"},
      {"caf\xE9.bin", 1252, true, L"caf\u00E9.bin", L"", "not UTF-8: the code page's"},
      {"caf\xC3\xA9.bin", 1252, true, L"caf\u00E9.bin", L"caf\u00C3\u00A9.bin", "two ways"},
      {"CAF\xC9\x96menu", 1252, true, L"CAF\u0256menu", L"CAF\u00C9\u2013menu", "two ways"},
      {"\x83\x65\x83\x58\x83\x67", 932, true, L"\u30C6\u30B9\u30C8", L"", "Japanese in 932"},
      {"caf\xC3\xA9", 932, true, L"caf\u00E9", L"caf\uFF83\uFF69", "two ways in 932"},
      {"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", 932, true, L"\u30C6\u30B9\u30C8", L"",
       "UTF-8 that 932 does not hold reads one way"},
      {"\x81\x7F.bin", 932, false, L"", L"", "a trail byte 932 does not hold"},
      {"\x81", 932, false, L"", L"", "a lead byte cut by the end"},
      {"caf\xC3\xA9", CP_UTF8, true, L"caf\u00E9", L"", "the same both ways"},
      {"caf\xE9", CP_UTF8, false, L"", L"", "invalid where the code page is UTF-8"},
  };
  for (const Case& c : cases) {
    wchar_t wide[32], other[32];
    ASSERT_EQ(readWideName(c.name, c.codePage, wide, other, 32), c.reads) << c.why;
    // A refused name's buffers are left unchecked, since no case says what they hold.
    if (!c.reads) continue;
    EXPECT_EQ(std::wstring(wide), c.wide) << c.why;
    EXPECT_EQ(std::wstring(other), c.other) << c.why;
  }
}

TEST(FileName, NameThatWouldNotFitEitherWayIsRefused) {
  wchar_t wide[4], other[4];
  // With a buffer of four, one two-byte UTF-8 sequence gives one wide character but two in code
  // page 1252, and both fit with the terminator; two such sequences give five characters in 1252,
  // so the whole name is refused.
  EXPECT_TRUE(readWideName("\xC3\xA9", 1252, wide, other, 4));
  EXPECT_FALSE(readWideName("\xC3\xA9\xC3\xA9", 1252, wide, other, 4))
      << "the UTF-8 reading fits, the ANSI one does not";
}

TEST(FileName, DeviceNamesAreKnownWhateverFollowsThem) {
  struct Case {
    const wchar_t* name;
    bool device;
  } const cases[] = {
      {L"NUL", true},
      {L"con", true},
      {L"Aux.txt", true},
      {L"PRN.tar.gz", true},
      {L"nul .txt", true},
      {L"CON...", true},
      {L"AUX   ", true},
      {L"NUL:", true},
      {L"COM1", true},
      {L"com9.log", true},
      {L"LPT1.txt", true},
      {L"lpt9", true},
      {L"COM\u00B9", true},
      {L"LPT\u00B2.txt", true},
      {L"com\u00B3 .x.", true},
      {L"C:\\dir\\NUL.bin", true},
      {L"dir/con.txt", true},
      {L"C:NUL", true},
      {L"\\\\.\\pipe\\x", true},
      {L"//./PhysicalDrive0", true},
      {L"plain.bin", false},
      {L"CONSOLE.txt", false},
      {L"NULL", false},
      {L"xNUL", false},
      {L"COM0", false},
      {L"COM10", false},
      {L"LPT", false},
      {L"COM\u2074", false},
      {L"COM1x.txt", false},
      {L"C:\\NUL\\file.txt", false},
      {L"\\\\server\\share\\a.txt", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    std::wstring name(c.name);
    // The wide name is narrowed only to print it when the case fails.
    EXPECT_EQ(namesDevice(c.name), c.device) << std::string(name.begin(), name.end());
  }
}

// Only the drive colon after a single leading letter, possibly behind \\?\, is not a stream; "1:x"
// is a stream because a digit is no drive letter.
TEST(FileName, ColonPastTheDriveNamesAStream) {
  struct Case {
    const wchar_t* name;
    bool stream;
  } const cases[] = {
      {L"render 12:30.txt", true},
      {L"C:\\dir\\notes.txt:hidden", true},
      {L"notes.txt::$DATA", true},
      {L"C:x:y", true},
      {L"1:x", true},
      {L"\\\\server\\share\\a:b", true},
      {L"\\\\?\\C:\\dir\\a:b", true},
      {L"plain.txt", false},
      {L"C:\\dir\\out.txt", false},
      {L"c:out.txt", false},
      {L"\\\\?\\C:\\dir\\out.txt", false},
      {L"\\\\server\\share\\out.txt", false},
  };
  for (const Case& c : cases) {
    std::wstring name(c.name);
    EXPECT_EQ(namesAlternateStream(c.name), c.stream) << std::string(name.begin(), name.end());
  }
}

TEST(FileName, WideNameThatDoesNotFitIsRefused) {
  wchar_t wide[4];
  // The terminator needs a slot: three characters fill four, four do not fit.
  EXPECT_TRUE(toWideName("abc", wide, 4));
  EXPECT_FALSE(toWideName("abcd", wide, 4));
}
#endif
