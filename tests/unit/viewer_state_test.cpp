/*
 * Checks the defaults that setValuesAtLoad writes into a ViewerState, and the value format that
 * displayFormat picks from a data type and the unsigned flag.
 */
#include "state/viewer_state.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ViewerState, FreshModuleShowsSixteenBytesOfSignedIntelBytes) {
  // A static object starts zero-filled before setValuesAtLoad fills it.
  static ViewerState fresh;
  setValuesAtLoad(&fresh);
  EXPECT_EQ(fresh.columns, 16);
  EXPECT_EQ(fresh.pageSize, 512);
  EXPECT_EQ(fresh.dataType, kByte);
  EXPECT_EQ(fresh.unsignedInts, 0);
  EXPECT_EQ(fresh.byteOrder, kIntel);
  EXPECT_EQ(fresh.printFields, 7);
  EXPECT_STREQ(fresh.comment, "Hexlume Output");
  EXPECT_STREQ(fresh.outputPath, "out.txt");
  EXPECT_EQ(fresh.fileDescriptor, -1);
  EXPECT_EQ(fresh.intValue.type, kValueInt);
  EXPECT_EQ(fresh.stringValue.type, kValueString);
}

TEST(ViewerState, UnsignedChangesOnlyWordAndLong) {
  const struct {
    int dataType;
    int signedFormat;
    int unsignedFormat;
  } cases[] = {
      {kByte, kFormatHex, kFormatHex},           {kWord, kFormatWord, kFormatUnsignedWord},
      {kLong, kFormatLong, kFormatUnsignedLong}, {kFloat, kFormatFloat, kFormatFloat},
      {kDouble, kFormatDouble, kFormatDouble},
  };
  // Only word and long have unsigned formats: bytes stay hex, and float and double ignore the
  // flag.
  for (const auto& c : cases) {
    EXPECT_EQ(displayFormat(c.dataType, 0), c.signedFormat) << c.dataType;
    EXPECT_EQ(displayFormat(c.dataType, 1), c.unsignedFormat) << c.dataType;
  }
}
