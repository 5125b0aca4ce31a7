// The field line and the record moves on chunks made from bytes, held
// against readings of the same bytes written out here.
#include "chunks/field_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/unit/chunk_fixtures.h"

namespace {

using namespace chunk_fixtures;

std::string fieldLine(int64_t offset) {
  char text[256];
  formatFieldLine(offset, text, sizeof text);
  return text;
}

std::string floatBytes(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bigEndian(bits, 4);
}

TEST(FieldLine, PointsGiveTheRecordTheComponentAndTheFloat) {
  std::string points;
  for (int point = 0; point < 3; ++point)
    for (int axis = 0; axis < 3; ++axis) points += floatBytes(point + axis / 4.0f);
  ViewedChunks viewed(iff("FORM", "LWO2" + iff("PNTS", points)));
  EXPECT_EQ(fieldLine(20 + 12 + 4), "PNTS point 1 of 3: y = 1.25");
  EXPECT_EQ(fieldLine(20 + 35), "PNTS point 2 of 3: z = 2.5");
  EXPECT_EQ(fieldLine(12), "PNTS ID = PNTS");
  EXPECT_EQ(fieldLine(17), "PNTS size = 36");
  EXPECT_EQ(fieldLine(8), "FORM type = LWO2");
  EXPECT_EQ(nextRecordTarget(20), 32);
  EXPECT_EQ(nextRecordTarget(44), kNoChunkTarget);
  EXPECT_EQ(previousRecordTarget(33), 32);
  EXPECT_EQ(previousRecordTarget(32), 20);
}

}  // namespace
