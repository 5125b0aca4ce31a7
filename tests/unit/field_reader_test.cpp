// The field line and the record moves on files made from bytes. Each file
// is built field by field beside the line each field must give, written out
// here by hand: the reading the reader is held against is this one, not its
// tables. Every field is read at its first, a middle and its last byte.
#include "chunks/field_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chunks/chunk_formats.h"
#include "render/position_values.h"
#include "tests/unit/chunk_fixtures.h"

namespace {

using namespace chunk_fixtures;

// A field's bytes in the file, the line at each of them, and the values
// line's kind whose text its value must be (-1 for none).
struct Field {
  int64_t at;
  int64_t size;
  std::string line;
  // The index into PositionValues::text of the value whose text must end this field's line, or -1
  // where no value is compared.
  int kind;
};

// Bytes with the fields they hold, offsets from the first byte.
struct Built {
  std::string bytes;
  std::vector<Field> fields;
};

// Appends second's bytes after first's and moves each of second's fields on by first's length, so
// every offset is counted from the first byte of the whole build; a field at 0 of second, appended
// to 8 bytes, lands at 8.
Built operator+(Built first, const Built& second) {
  for (Field field : second.fields) {
    field.at += static_cast<int64_t>(first.bytes.size());
    first.fields.push_back(field);
  }
  first.bytes += second.bytes;
  return first;
}

// One field spanning every byte given, so its line is expected at each of those bytes.
Built field(const std::string& bytes, const std::string& line, int kind = -1) {
  return Built{bytes, {Field{0, static_cast<int64_t>(bytes.size()), line, kind}}};
}

// Bytes in the build for which no line is checked, such as data a chunk's reading skips.
Built unread(const std::string& bytes) { return Built{bytes, {}}; }

std::string floatText(float value) {
  char text[32];
  // Nine significant digits give any float back exactly, so the expected text can be matched
  // exactly, as for 0.556460917.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

Built f4(const std::string& line, float value) {
  return field(floatBytes(value), line + " = " + floatText(value), kValueF32);
}

// Three floats in a row, each line made of the shared prefix, its own name and an optional suffix.
Built vec(const std::string& line, const char* const names[3], float a, float b, float c,
          const std::string& after = "") {
  return f4(line + names[0] + after, a) + f4(line + names[1] + after, b) +
         f4(line + names[2] + after, c);
}
const char* const kXyz[] = {"x", "y", "z"};

// A big-endian 2-byte field whose text must also be the 16-bit unsigned value's.
Built u2(const std::string& line, uint32_t value) {
  return field(bigEndian(value, 2), line + " = " + std::to_string(value), kValueU16);
}

// A LightWave index: 2 bytes, or 4 with 0xFF first.
std::string vx(uint32_t index) {
  // 40 gives 00 28; 70000 = 0x011170 gives FF 01 11 70. 0xFEFF is the largest value of the short
  // form and 0xFFFFFF of the long one.
  return index < 0xFF00 ? bigEndian(index, 2) : "\xFF"s + bigEndian(index, 3);
}

// A name as the lines show it: a quote or a backslash after a backslash, a
// byte outside '!'..'~' as \xHH.
std::string escaped(const std::string& text) {
  std::string shown;
  for (const unsigned char byte : text) {
    char hex[8];
    // A space (0x20) shows as \x20 and a tab as \x09, while a quote shows as \"; the hex text is
    // made for every byte but used only in the last case.
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    shown += byte == '"' || byte == '\\'  ? "\\"s + static_cast<char>(byte)
             : byte >= '!' && byte <= '~' ? std::string(1, static_cast<char>(byte))
                                          : std::string(hex);
  }
  return shown;
}

Built name(const std::string& line, const std::string& text) {
  // chunk_fixtures::name gives the bytes as stored; as the record test below shows, "Skin" takes
  // six, so its terminator and pad are part of the same field and share its line.
  return field(chunk_fixtures::name(text), line + " = \"" + escaped(text) + "\"");
}

// A chunk: its header's fields, its data, and the pad byte, where no field is.
Built chunkOf(const std::string& id, const std::string& shownId, const Built& data,
              int sizeBytes = 4) {
  // The size counts the data only, not the pad byte that may follow.
  const auto size = static_cast<uint32_t>(data.bytes.size());
  Built chunk = field(id, shownId + " ID = " + shownId) +
                field(bigEndian(size, sizeBytes), shownId + " size = " + std::to_string(size),
                      sizeBytes == 4 ? kValueU32 : kValueU16) +
                data;
  // An odd size, such as 3, is followed by one zero pad byte whose line must be empty.
  return size % 2 ? chunk + field(std::string(1, '\0'), "") : chunk;
}
Built chunkOf(const std::string& id, const Built& data) { return chunkOf(id, id, data); }
// Subchunks take a 2-byte size, so their size field is compared with the 16-bit value.
Built subOf(const std::string& id, const Built& data) { return chunkOf(id, id, data, 2); }

Built formOf(const std::string& type, const Built& inside) {
  // The type is the first 4 bytes of the FORM's data and is counted in its size.
  return chunkOf("FORM", field(type, "FORM type = " + type) + inside);
}

std::string fieldLine(int64_t offset) {
  // 512 bytes hold every line these tests expect; the capacity test passes a smaller buffer
  // itself.
  char text[512];
  formatFieldLine(offset, text, sizeof text);
  return text;
}

// Every field at its first, a middle and its last byte; the values line at
// its first byte, in the file's order, where it is a number of fixed size.
void expectFields(const Built& built, int byteOrder = kMotorola) {
  // viewed holds a file of these bytes, and fieldLine reads its lines from it while viewed lives.
  ViewedChunks viewed(built.bytes);
  for (const Field& field : built.fields) {
    // A 4-byte field at 20 is read at 20, 22 and 23; a 1-byte field three times at the same
    // offset.
    for (const int64_t offset : {field.at, field.at + field.size / 2, field.at + field.size - 1})
      EXPECT_EQ(fieldLine(offset), field.line) << "at " << offset;
    if (field.kind < 0) continue;
    PositionValues values;
    // The values line is built from the field's first byte to the file's end in the given byte
    // order; its text for the field's kind must end the field line after " = ", so both show the
    // same number in the same way.
    formatPositionValues(reinterpret_cast<const unsigned char*>(built.bytes.data()) + field.at,
                         static_cast<int>(built.bytes.size() - field.at), byteOrder, &values);
    const std::string value = " = "s + values.text[field.kind];
    EXPECT_EQ(field.line.substr(field.line.size() - value.size()), value) << "at " << field.at;
  }
}

TEST(FieldLine, LightWaveObjectReadsEveryFieldOfEveryChunk) {
  // The second layer stops after its name, with no parent field.
  const Built layers =
      chunkOf("LAYR", u2("LAYR number", 1) + u2("LAYR flags", 0) +
                          vec("LAYR pivot ", kXyz, 0.5f, -1, 2) + name("LAYR name", "Body") +
                          u2("LAYR parent", 0)) +
      chunkOf("LAYR", u2("LAYR number", 2) + u2("LAYR flags", 1) +
                          vec("LAYR pivot ", kXyz, 0, 0, 0) + name("LAYR name", "Top"));
  // Each point is 12 bytes, and "of 3" is the count of them. The values include nine-digit text, a
  // negative zero, a tiny value and one near the float maximum.
  const Built points =
      chunkOf("PNTS", vec("PNTS point 0 of 3: ", kXyz, 1, 2, 3) +
                          vec("PNTS point 1 of 3: ", kXyz, 0.556460917f, -0.f, 1e-30f) +
                          vec("PNTS point 2 of 3: ", kXyz, 3.4e38f, 7, 8));
  const Built box =
      chunkOf("BBOX", vec("BBOX min ", kXyz, -1, -2, -3) + vec("BBOX max ", kXyz, 1, 2, 3));
  // An entry is an index and then one float per dimension; its point appears in the value lines,
  // in both the short (40) and long (70000) index forms.
  const Built uvMap =
      chunkOf("VMAP", field("TXUV", "VMAP type = TXUV") + u2("VMAP dimension", 2) +
                          name("VMAP name", "UVMap") +
                          field(vx(40), "VMAP TXUV \"UVMap\" entry 0: point = 40") +
                          f4("VMAP TXUV \"UVMap\" entry 0 (point 40): u", 0.25f) +
                          f4("VMAP TXUV \"UVMap\" entry 0 (point 40): v", 0.75f) +
                          field(vx(70000), "VMAP TXUV \"UVMap\" entry 1: point = 70000") +
                          f4("VMAP TXUV \"UVMap\" entry 1 (point 70000): u", 1) +
                          f4("VMAP TXUV \"UVMap\" entry 1 (point 70000): v", -1));
  const Built morph =
      chunkOf("VMAP", field("MORF", "VMAP type = MORF") + u2("VMAP dimension", 3) +
                          name("VMAP name", "Smile") +
                          field(vx(1), "VMAP MORF \"Smile\" entry 0: point = 1") +
                          vec("VMAP MORF \"Smile\" entry 0 (point 1): ", kXyz, 0.125f, 0.5f, -2));
  // Per-polygon entries put a polygon index after the point index, before the values.
  const Built uvPolygons =
      chunkOf("VMAD", field("TXUV", "VMAD type = TXUV") + u2("VMAD dimension", 2) +
                          name("VMAD name", "Seam") +
                          field(vx(3), "VMAD TXUV \"Seam\" entry 0: point = 3") +
                          field(vx(9), "VMAD TXUV \"Seam\" entry 0 (point 3): polygon = 9") +
                          f4("VMAD TXUV \"Seam\" entry 0 (point 3): u", 0.5f) +
                          f4("VMAD TXUV \"Seam\" entry 0 (point 3): v", 0.0625f));
  const char* const rgb[] = {"r", "g", "b"};
  // The type "RGB " ends in a space, so each line naming it shows \x20; polygon 0x123456 = 1193046
  // takes the long index form.
  const Built paint = chunkOf(
      "VMAD",
      field("RGB ", "VMAD type = RGB\\x20") + u2("VMAD dimension", 3) + name("VMAD name", "Paint") +
          field(vx(5), "VMAD RGB\\x20 \"Paint\" entry 0: point = 5") +
          field(vx(0x123456), "VMAD RGB\\x20 \"Paint\" entry 0 (point 5): polygon = 1193046") +
          vec("VMAD RGB\\x20 \"Paint\" entry 0 (point 5): ", rgb, 1, 0.5f, 0));
  const std::string face = "POLS FACE polygon ";
  // 0x8404 holds the count in its low ten bits, 0x8404 & 0x3FF = 4, and flags above, 0x8404 &
  // 0xFC00 = 0x8400. Indices 65279 and 16777215 are the largest of each form.
  const Built polygons = chunkOf(
      "POLS", field("FACE", "POLS type = FACE") +
                  field(bigEndian(3, 2), face + "0: vertex count = 3") +
                  field(vx(0), face + "0: vertex 0 of 3 = point 0") +
                  field(vx(1), face + "0: vertex 1 of 3 = point 1") +
                  field(vx(2), face + "0: vertex 2 of 3 = point 2") +
                  field(bigEndian(0x8404, 2), face + "1: vertex count = 4 (flag bits 0x8400)") +
                  field(vx(118), face + "1: vertex 0 of 4 = point 118") +
                  field(vx(70000), face + "1: vertex 1 of 4 = point 70000") +
                  field(vx(0xFEFF), face + "1: vertex 2 of 4 = point 65279") +
                  field(vx(0xFFFFFF), face + "1: vertex 3 of 4 = point 16777215"));
  // Polygon indices in both forms, 0 and 100000, each followed by a 2-byte tag.
  const Built polygonTags = chunkOf(
      "PTAG", field("SURF", "PTAG type = SURF") + field(vx(0), "PTAG SURF entry 0: polygon = 0") +
                  u2("PTAG SURF entry 0 (polygon 0): tag", 1) +
                  field(vx(100000), "PTAG SURF entry 1: polygon = 100000") +
                  u2("PTAG SURF entry 1 (polygon 100000): tag", 0));
  // An empty name still makes a field with a line.
  const Built tags = chunkOf(
      "TAGS", name("TAGS tag 0", "Skin") + name("TAGS tag 1", "Glass") + name("TAGS tag 2", ""));
  // Signed 32-bit fields: 0xFFFFFFFE must read as -2 both in the line and in the values line.
  const Built parameters = chunkOf(
      "VMPA",
      field(bigEndian(1, 4), "VMPA UV subdivision type = 1", kValueS32) +
          field(bigEndian(static_cast<uint32_t>(-2), 4), "VMPA sketch colour = -2", kValueS32));
  // The still's name is in a subchunk with a 2-byte size inside CLIP.
  const Built clip = chunkOf("CLIP", field(bigEndian(7, 4), "CLIP index = 7", kValueU32) +
                                         subOf("STIL", name("STIL name", "images/wood.png")));
  const Built envelope =
      chunkOf("ENVL", field(vx(3), "ENVL index = 3") + subOf("TYPE", unread(bigEndian(0x0400, 2))));
  const Built texts = chunkOf("DESC", name("DESC text", "A box")) +
                      chunkOf("TEXT", name("TEXT text", "made by hand"));
  // Each shading subchunk is an intensity float followed by an envelope index.
  auto shading = [](const std::string& id, float value) {
    return subOf(id, f4(id + " intensity", value) + field(vx(2), id + " envelope = 2"));
  };
  const char* const colour[] = {"colour r", "colour g", "colour b"};
  // COLR is three floats and then an envelope index; SMAN holds one float, SIDE one 2-byte number.
  const Built surface = chunkOf(
      "SURF", name("SURF name", "Skin") + name("SURF source", "") +
                  subOf("COLR", vec("COLR ", colour, 0.75f, 0.5f, 0.25f) +
                                    field(vx(0), "COLR envelope = 0")) +
                  shading("DIFF", 1) + shading("LUMI", 0) + shading("SPEC", 0.25f) +
                  shading("REFL", 0.125f) + shading("TRAN", 0.5f) + shading("TRNL", 0.0625f) +
                  subOf("SMAN", f4("SMAN angle", 1.56f)) + subOf("SIDE", u2("SIDE sidedness", 3)));
  // All chunks sit in one form in this order, so each field is checked at the offset it takes
  // after all the chunks before it.
  expectFields(formOf("LWO2", tags + layers + points + box + uvMap + morph + uvPolygons + paint +
                                  polygons + polygonTags + parameters + clip + envelope + texts +
                                  surface));
}

// LWO3 puts 4-byte sizes even on chunks inside a surface, built here with chunkOf rather than
// subOf.
TEST(FieldLine, NewestObjectReadsTheSameChunksAndItsNamesInBlankIds) {
  const std::string blank = "\\x20\\x20\\x20\\x20";
  const Built names =
      chunkOf("    ", blank, name(blank + " name 0", "Skin") + name(blank + " name 1", ""));
  const char* const colour[] = {"colour r", "colour g", "colour b"};
  // The surface is itself a FORM holding nested NODS and NROT forms, and the blank-id names must
  // read the same at each depth.
  const Built surface = chunkOf(
      "FORM",
      field("SURF", "FORM type = SURF") + names +
          chunkOf("COLR", vec("COLR ", colour, 1, 1, 0.5f) + field(vx(0), "COLR envelope = 0")) +
          chunkOf("FORM", field("NODS", "FORM type = NODS") +
                              chunkOf("FORM", field("NROT", "FORM type = NROT") +
                                                  chunkOf("    ", blank,
                                                          name(blank + " name 0", "Root")))));
  const Built object = formOf(
      "LWO3",
      chunkOf("TAGS", name("TAGS tag 0", "Skin")) +
          chunkOf("PNTS", vec("PNTS point 0 of 1: ", kXyz, 1, 2, 3)) +
          chunkOf("POLS", field("FACE", "POLS type = FACE") +
                              field(bigEndian(1, 2), "POLS FACE polygon 0: vertex count = 1") +
                              field(vx(0), "POLS FACE polygon 0: vertex 0 of 1 = point 0")) +
          surface);
  expectFields(object);
}

TEST(FieldLine, OlderObjectsReadTheirOwnPolygonsLayersAndSurfaces) {
  const std::string polygon = "POLS polygon ";
  // Older polygons have no type and no flag bits: a count, 2-byte point indices, then a signed
  // surface. After surface -2 (0xFFFE) comes a count of detail polygons, and the next polygon is
  // numbered 2.
  const Built polygons =
      chunkOf("POLS", field(bigEndian(2, 2), polygon + "0: vertex count = 2", kValueU16) +
                          field(bigEndian(4, 2), polygon + "0: vertex 0 of 2 = point 4") +
                          field(bigEndian(5, 2), polygon + "0: vertex 1 of 2 = point 5") +
                          field(bigEndian(1, 2), polygon + "0: surface = 1", kValueS16) +
                          // A negative surface: a detail polygon follows.
                          field(bigEndian(1, 2), polygon + "1: vertex count = 1", kValueU16) +
                          field(bigEndian(6, 2), polygon + "1: vertex 0 of 1 = point 6") +
                          field(bigEndian(0xFFFE, 2), polygon + "1: surface = -2", kValueS16) +
                          field(bigEndian(1, 2), polygon + "1: detail polygons = 1", kValueU16) +
                          field(bigEndian(1, 2), polygon + "2: vertex count = 1", kValueU16) +
                          field(bigEndian(7, 2), polygon + "2: vertex 0 of 1 = point 7") +
                          field(bigEndian(2, 2), polygon + "2: surface = 2", kValueS16));
  // The older COLR is four single bytes, not floats; FLAG is one 2-byte word.
  const Built surface = chunkOf(
      "SURF",
      name("SURF name", "Wood") +
          subOf("COLR", field("\x80", "COLR red = 128") + field("\x40", "COLR green = 64") +
                            field("\x20", "COLR blue = 32") + field("\0"s, "COLR unused = 0")) +
          subOf("FLAG", u2("FLAG flags", 4)));
  expectFields(formOf(
      "LWOB", chunkOf("PNTS", vec("PNTS point 0 of 1: ", kXyz, 1, 2, 3)) +
                  chunkOf("SRFS", name("SRFS surface 0", "Wood") + name("SRFS surface 1", "Iron")) +
                  polygons + surface));
  // LWLO layers have no pivot: a number, flags, then the name.
  expectFields(formOf("LWLO", chunkOf("LAYR", u2("LAYR number", 1) + u2("LAYR flags", 0) +
                                                  name("LAYR name", "Base"))));
}

// A PNG chunk: length, type, data, and the CRC of the type and the data.
Built pngChunkOf(const std::string& type, const Built& data) {
  const auto size = static_cast<uint32_t>(data.bytes.size());
  // The CRC runs over the type and then the data, the first call's result carried into the second.
  const uint32_t crc =
      updateCrc32(updateCrc32(0, reinterpret_cast<const unsigned char*>(type.data()), 4),
                  reinterpret_cast<const unsigned char*>(data.bytes.data()), size);
  char crcText[16];
  std::snprintf(crcText, sizeof crcText, "0x%08X", crc);
  // PNG lengths are 4-byte big-endian and count only the data, with no pad after odd ones.
  return field(bigEndian(size, 4), type + " length = " + std::to_string(size), kValueU32) +
         field(type, type + " type = " + type) + data +
         field(bigEndian(crc, 4), type + " CRC = " + crcText);
}

Built byte(const std::string& line, unsigned char value) {
  return field(std::string(1, static_cast<char>(value)), line + " = " + std::to_string(value));
}

TEST(FieldLine, PngHeaderTextAndEveryChunksLengthTypeAndCrc) {
  const Built header = pngChunkOf(
      "IHDR", field(bigEndian(640, 4), "IHDR width = 640", kValueU32) +
                  field(bigEndian(480, 4), "IHDR height = 480", kValueU32) +
                  byte("IHDR bit depth", 8) + byte("IHDR colour type", 6) +
                  byte("IHDR compression", 0) + byte("IHDR filter", 0) + byte("IHDR interlace", 1));
  // The keyword's field includes its terminating zero; the text runs to the chunk's end and shows
  // its quotes escaped.
  const Built text =
      pngChunkOf("tEXt", field("Title"s + '\0', "tEXt keyword = \"Title\"") +
                             field("A \"box\"", "tEXt text = \"" + escaped("A \"box\"") + "\""));
  // The 8-byte signature is no field; IEND has empty data, so its CRC follows its type directly.
  expectFields(unread("\x89PNG\r\n\x1a\n") + header + text + pngChunkOf("IEND", unread("")));
}

Built riffChunkOf(const std::string& id, const std::string& shownId, const Built& data) {
  const auto size = static_cast<uint32_t>(data.bytes.size());
  Built chunk =
      field(id, shownId + " ID = " + shownId) +
      field(littleEndian(size, 4), shownId + " size = " + std::to_string(size), kValueU32) + data;
  // As chunkOf, but with a little-endian 4-byte size.
  return size % 2 ? chunk + field(std::string(1, '\0'), "") : chunk;
}

TEST(FieldLine, WaveFormatChunkReadsLittleEndian) {
  auto little = [](const std::string& line, uint32_t value, int bytes) {
    return field(littleEndian(value, bytes), line + " = " + std::to_string(value),
                 bytes == 2 ? kValueU16 : kValueU32);
  };
  const std::string fmt = "fmt\\x20";
  // byte rate 44100 × 4 = 176400, from block align 2 channels × 2 bytes = 4.
  const Built format = riffChunkOf(
      "fmt ", fmt,
      little(fmt + " format", 1, 2) + little(fmt + " channels", 2, 2) +
          little(fmt + " sample rate", 44100, 4) + little(fmt + " byte rate", 176400, 4) +
          little(fmt + " block align", 4, 2) + little(fmt + " bits per sample", 16, 2));
  // ISFT holds 3 bytes, so a pad byte with an empty line follows it.
  const Built list =
      riffChunkOf("LIST", "LIST",
                  field("INFO", "LIST type = INFO") + riffChunkOf("ISFT", "ISFT", unread("abc")));
  // kIntel makes the values line read the little-endian numbers as the field lines do.
  expectFields(riffChunkOf("RIFF", "RIFF",
                           field("WAVE", "RIFF type = WAVE") + format + list +
                               riffChunkOf("data", "data", unread("\1\2\3\4"))),
               kIntel);
}

TEST(FieldLine, GlbHeaderAndChunkHeaders) {
  // The JSON text is padded to 4 bytes with spaces.
  const std::string json = "{}  ";
  const Built chunks = field(littleEndian(4, 4), "JSON length = 4", kValueU32) +
                       field("JSON", "JSON type = JSON") + unread(json);
  // The total counts the 12 header bytes and the chunk: 12 + 8 + 4 = 24.
  const auto total = static_cast<uint32_t>(12 + chunks.bytes.size());
  expectFields(
      field("glTF", "glTF magic = glTF") +
          field(littleEndian(2, 4), "glTF version = 2", kValueU32) +
          field(littleEndian(total, 4), "glTF length = " + std::to_string(total), kValueU32) +
          chunks,
      kIntel);
}

TEST(FieldLine, FormsAndListsOfAnyIffGiveTheirType) {
  const Built prop =
      chunkOf("PROP", field("ILBM", "PROP type = ILBM") + chunkOf("CMAP", unread("abc")));
  const Built cat = chunkOf("CAT ", "CAT\\x20", field("ILBM", "CAT\\x20 type = ILBM"));
  // LIST, PROP and CAT all give the type that follows their size, and CAT's space shows as \x20.
  expectFields(chunkOf("LIST", field("ILBM", "LIST type = ILBM") + prop + cat));
}

TEST(FieldLine, RecordCutShortByTheChunksEndIsAProblem) {
  // PNTS data starts at 20: point 0 is 20..31; point 1 starts at 32 with x whole, but y has only
  // 36..37, and 18 bytes make 2 points. POLS follows at 38 with data at 46: FACE, count 4 at 50,
  // and only vertex 0 at 52.
  ViewedChunks viewed(iff("FORM", "LWO2" +
                                      iff("PNTS", floatBytes(1) + floatBytes(2) + floatBytes(3) +
                                                      floatBytes(4) + "\1\2"s) +
                                      iff("POLS", "FACE" + bigEndian(4, 2) + bigEndian(7, 2))));
  // A whole field inside a cut record keeps its value before the problem.
  EXPECT_EQ(fieldLine(32), "PNTS point 1 of 2: x = 4 ! record cut short by the end of the chunk");
  EXPECT_EQ(fieldLine(37), "PNTS point 1 of 2: y ! record cut short by the end of the chunk");
  EXPECT_EQ(fieldLine(50),
            "POLS FACE polygon 0: vertex count = 4 ! record cut short by the end "
            "of the chunk");
  EXPECT_EQ(fieldLine(52),
            "POLS FACE polygon 0: vertex 0 of 4 = point 7 ! record cut short by "
            "the end of the chunk");
}

TEST(FieldLine, HeaderCutShortByTheFilesEnd) {
  ViewedChunks viewed("FORM" + bigEndian(100, 4) + "LWO2" + "PNTS\0\0"s);
  EXPECT_EQ(fieldLine(12), "PNTS ID = PNTS");
  // The size field at 16..19 has only 16 and 17 in the file.
  EXPECT_EQ(fieldLine(17), "PNTS size ! cut short by the end of the file");
}

TEST(FieldLine, RecordsOfAChunkRunningPastItsParentEndWithTheParent) {
  // The FORM holds 14 of PNTS's 24 bytes; what follows it is the next chunk's.
  ViewedChunks viewed("FORM" + bigEndian(26, 4) + "LWO2" + "PNTS" + bigEndian(24, 4) +
                      std::string(24, '\0'));
  // The FORM ends at 8 + 26 = 34, so point 1, starting at 32, has only 2 of its 12 bytes inside.
  EXPECT_EQ(fieldLine(32), "PNTS point 1 of 2: x ! record cut short by the end of the parent");
  EXPECT_EQ(nextRecordTarget(20), 32);
  EXPECT_EQ(nextRecordTarget(32), kNoChunkTarget);
  // 34 lies past the FORM's end, so no record is given from there.
  EXPECT_EQ(previousRecordTarget(34), kNoChunkTarget);
}

TEST(FieldLine, NoLineWhereNoTableApplies) {
  ViewedChunks viewed(iff("FORM", "LWO2" + iff("ZZZZ", "abcd")));
  // ZZZZ's data at 20..23 gets no line, though its header does.
  EXPECT_EQ(fieldLine(22), "");
  EXPECT_EQ(fieldLine(12), "ZZZZ ID = ZZZZ");
  ViewedChunks plain("just some text, no chunks");
  EXPECT_EQ(fieldLine(3), "");
  EXPECT_EQ(nextRecordTarget(3), kNoChunkTarget);
}

TEST(FieldLine, IsCutToItsCapacity) {
  ViewedChunks viewed(
      iff("FORM", "LWO2" + iff("TAGS", chunk_fixtures::name(std::string(300, 'a')))));
  // 16 bytes hold 15 characters and the terminator; "TAGS tag 0 = \"a" is exactly 15.
  char text[16];
  formatFieldLine(20, text, sizeof text);
  EXPECT_EQ(std::string(text), "TAGS tag 0 = \"a");
}

// Record starts of a POLS chunk of polygons of every length, with 2- and
// 4-byte indices, at offset 20 of the file.
struct Polygons {
  std::string bytes;
  std::vector<int64_t> starts;
};

Polygons manyPolygons(int count, int longer = 0) {
  Polygons polygons;
  std::string data = "FACE";
  for (int polygon = 0; polygon < count; ++polygon) {
    // The FORM and POLS headers take 12 + 8 = 20 bytes and the type 4 more, so polygon 0 starts at
    // 24.
    polygons.starts.push_back(20 + static_cast<int64_t>(data.size()));
    // Counts cycle through 1..7, shifted by longer; (polygon % 3) << 12 adds flag bits 0x1000 or
    // 0x2000 beside the count.
    const int vertices = 1 + (polygon + longer) % 7;
    data += bigEndian(static_cast<uint32_t>(vertices | (polygon % 3) << 12), 2);
    for (int vertex = 0; vertex < vertices; ++vertex)
      data += vx(static_cast<uint32_t>((polygon * 7 + vertex) % 3 ? vertex : 70000 + polygon));
  }
  polygons.bytes = iff("FORM", "LWO2" + iff("POLS", data));
  return polygons;
}

TEST(RecordMoves, StepThroughPolygonsOfEveryLengthBothWays) {
  const Polygons polygons = manyPolygons(300);
  ViewedChunks viewed(polygons.bytes);
  // Offset 0 is in the FORM header, outside every record.
  EXPECT_EQ(nextRecordTarget(0), kNoChunkTarget);
  EXPECT_EQ(nextRecordTarget(20), polygons.starts[0]);  // from the type
  EXPECT_EQ(previousRecordTarget(20), kNoChunkTarget);
  for (size_t i = 0; i < polygons.starts.size(); ++i) {
    const int64_t start = polygons.starts[i];
    const int64_t next = i + 1 < polygons.starts.size() ? polygons.starts[i + 1] : kNoChunkTarget;
    EXPECT_EQ(nextRecordTarget(start), next) << i;
    EXPECT_EQ(nextRecordTarget(start + 1), next) << i;
    // From inside a record the previous move gives that record's own start; from its start, the
    // record before it.
    EXPECT_EQ(previousRecordTarget(start + 1), start) << i;
    EXPECT_EQ(previousRecordTarget(start), i > 0 ? polygons.starts[i - 1] : kNoChunkTarget) << i;
  }
}

TEST(RecordMoves, OtherRecordsOfVariableLengthAndFixedOnes) {
  ViewedChunks viewed(iff(
      "FORM", "LWO2" + iff("TAGS", chunk_fixtures::name("Skin") + chunk_fixtures::name("Glass")) +
                  iff("PTAG", "SURF" + vx(1) + bigEndian(0, 2) + vx(80000) + bigEndian(1, 2)) +
                  iff("PNTS", std::string(36, '\0'))));
  // TAGS data at 20: "Skin\0\0" then "Glass\0"; PTAG data at 40: type, then 4 and 6 bytes.
  EXPECT_EQ(nextRecordTarget(20), 26);
  // TAGS names are records of varying length, at 20 and 26; the chunk ends at 32.
  EXPECT_EQ(nextRecordTarget(26), kNoChunkTarget);
  EXPECT_EQ(previousRecordTarget(26), 20);
  // PTAG records follow the type, at 44 and 48: a short index and its tag take 4 bytes, the long
  // index 80000 and its tag 6.
  EXPECT_EQ(nextRecordTarget(40), 44);
  EXPECT_EQ(nextRecordTarget(44), 48);
  // 53 is the last byte of the record at 48.
  EXPECT_EQ(previousRecordTarget(53), 48);
  EXPECT_EQ(previousRecordTarget(48), 44);
  // PNTS starts at 54 with data at 62: 36 bytes make points at 62, 74 and 86.
  EXPECT_EQ(nextRecordTarget(62), 74);
  EXPECT_EQ(previousRecordTarget(74), 62);
  EXPECT_EQ(nextRecordTarget(86), kNoChunkTarget);
  EXPECT_EQ(previousRecordTarget(62), kNoChunkTarget);
}

// The line for a manyPolygons polygon start, with the count and flag bits it was built with.
std::string polygonLine(size_t polygon, int longer = 0) {
  return "POLS FACE polygon " + std::to_string(polygon) +
         ": vertex count = " + std::to_string(1 + (polygon + longer) % 7) +
         (polygon % 3 ? " (flag bits 0x" + std::string(polygon % 3 == 1 ? "1000" : "2000") + ")"
                      : "");
}

TEST(FieldLine, JumpsAnywhereInManyPolygonsFindTheirRecordOnceCounted) {
  // Some 3 MiB of polygons: more than three calls' walks.
  const int count = 300000;
  const Polygons polygons = manyPolygons(count);
  ViewedChunks viewed(polygons.bytes);
  const int64_t last = polygons.starts.back();
  // The first jump to the end counts records a budget at a time, and says so.
  const std::string counting = "POLS FACE polygons counted so far: ";
  const std::string first = fieldLine(last);
  ASSERT_EQ(first.substr(0, counting.size()), counting);
  // The count so far must be above zero and below a third of the polygons, so one call walks only
  // part of the chunk.
  const int counted = std::stoi(first.substr(counting.size()));
  EXPECT_GT(counted, 0);
  EXPECT_LT(counted, count / 3);
  EXPECT_EQ(nextRecordTarget(last), kNoChunkTarget);
  // calls starts at 2 for the next call; the loop fails if the exact line takes more calls than
  // the limit.
  int calls = 2;
  while (fieldLine(last) != polygonLine(count - 1)) ASSERT_LT(++calls, 10);
  // Then anywhere, backwards and forwards, from the checkpoints.
  for (size_t polygon = polygons.starts.size() - 1; polygon > 997; polygon -= 997) {
    EXPECT_EQ(fieldLine(polygons.starts[polygon]), polygonLine(polygon));
    EXPECT_EQ(previousRecordTarget(polygons.starts[polygon]), polygons.starts[polygon - 1]);
    EXPECT_EQ(nextRecordTarget(polygons.starts[polygon - 1] + 1), polygons.starts[polygon]);
  }
}

TEST(FieldLine, CheckpointsGoWhenTheFileChanges) {
  const Polygons polygons = manyPolygons(50);
  ViewedChunks viewed(polygons.bytes);
  EXPECT_EQ(fieldLine(polygons.starts[40]), polygonLine(40));
  // Every polygon gets another vertex: every record moves.
  const Polygons changed = manyPolygons(50, 1);
  // Every polygon is one vertex longer, so every polygon after the first starts somewhere else.
  std::ofstream(viewed.path(), std::ios::binary | std::ios::trunc) << changed.bytes;
  FileFacts facts;
  ASSERT_TRUE(measureFile(viewer.fileDescriptor, &facts));
  // Only the size in the viewer state is refreshed, and the reader must still give lines of the
  // new bytes.
  viewer.fileSize = facts.size;
  EXPECT_EQ(fieldLine(changed.starts[40]), polygonLine(40, 1));
  EXPECT_EQ(previousRecordTarget(changed.starts[40]), changed.starts[39]);
}

TEST(FieldLine, CheckpointsBelongToTheFileShownNotToItsSizeAndTime) {
  // Two polygons, of the given numbers of vertices, from offset 24: the
  // second starts at 30 in the first file, at 28 in the other.
  auto object = [](int first, int second) {
    std::string data = "FACE";
    for (const int vertices : {first, second}) {
      data += bigEndian(static_cast<uint32_t>(vertices), 2);
      for (int vertex = 0; vertex < vertices; ++vertex)
        data += vx(static_cast<uint32_t>(10 * vertices + vertex));
    }
    return iff("FORM", "LWO2" + iff("POLS", data));
  };
  ViewedChunks viewed(object(2, 1));
  // In object(2, 1) polygon 1 starts at 30, so 33 is in its only vertex, point 10.
  EXPECT_EQ(fieldLine(33), "POLS FACE polygon 1: vertex 0 of 1 = point 10");
  // Another file of the same size and time, opened with no word to the reader.
  const std::string other = testPath("other.bin");
  std::ofstream(other, std::ios::binary) << object(1, 2);
  // Both files are 34 bytes, and copying the time makes size and time alike.
  std::filesystem::last_write_time(other, std::filesystem::last_write_time(viewed.path()));
  FileFacts facts;
  const int descriptor = openViewedFile(other.c_str(), &facts);
  ASSERT_GE(descriptor, 0);
  // The old descriptor is closed and each fact of the new file is put into the viewer state.
  closeCall()(viewer.fileDescriptor);
  viewer.fileDescriptor = descriptor;
  viewer.fileSize = facts.size;
  viewer.fileModified = facts.modified;
  viewer.fileIdentity = facts.identity;
  viewer.fileChanged = facts.changed;
  // In this file polygon 1 starts at 28, so 33 is the last byte of its second vertex, point 21.
  EXPECT_EQ(fieldLine(33), "POLS FACE polygon 1: vertex 1 of 2 = point 21");
}

}  // namespace
