/*
 * Table tests for two navigation helpers: readJumpNumber takes an optional sign and decimal digits
 * after leading whitespace, stops at the first other character and saturates at the int64_t
 * bounds; formatOffset writes an offset right-aligned in ten characters, with cases reaching past
 * 32 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "panel/page_moves.h"
#include "render/offset_text.h"

// "0x1F" gives 0 because reading stops at the x.
TEST(JumpNumber, ReadsSignedDecimalAndIgnoresTheRest) {
  const struct {
    const char* text;
    int64_t number;
  } cases[] = {
      {"  +100abc", 100},
      {"0x1F", 0},
      {"-5", -5},
      {"", 0},
      {"abc", 0},
      {"\t\n 42 7", 42},
      {"- 5", 0},
      {"+", 0},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"9223372036854775808", std::numeric_limits<int64_t>::max()},
      {"99999999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"-99999999999999999999999", std::numeric_limits<int64_t>::min()},
      {"3000000000", 3000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(readJumpNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(OffsetText, RightAlignsInTenCharacters) {
  const struct {
    int64_t offset;
    const char* text;
  } cases[] = {
      {0, "         0"},          {96, "        96"},         {2147483648, "2147483648"},
      {4294967296, "4294967296"}, {9999999999, "9999999999"},
  };
  for (const auto& c : cases) {
    // Ten characters and the terminator, zeroed before each call.
    char text[11] = {};
    formatOffset(c.offset, text);
    EXPECT_STREQ(text, c.text);
  }
}
