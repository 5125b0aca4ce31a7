// The field rules, written from the published descriptions of the formats:
// LightWave's object files (LWO2, the older LWOB and its layered LWLO, and
// LWO3, which keeps LWO2's chunks and nests FORMs), PNG's IHDR and tEXt, the
// WAVE format chunk and the binary glTF header.
#include "chunks/field_tables.h"

#include <cstring>

namespace {

// A row's scopes are a mask with one bit per ChunkScope, and rowMatches tests a scope against it
// with this same shift, so every scope value must stay below 32.
constexpr uint32_t scope(int chunkScope) { return 1u << chunkScope; }

// Where a chunk of LWO2 and the same chunk of LWO3 hold the same fields.
constexpr uint32_t kObject = scope(kScopeLwo2) | scope(kScopeLwo3);
// LWOB chunks get rows of their own, because its PNTS, POLS, LAYR and SURF lay out differently
// from LWO2's. For example, its POLS counts vertices with a plain U2 and ends each polygon with a
// signed surface.
constexpr uint32_t kOlderObject = scope(kScopeLwob);
// LWO3 keeps a surface's sub-chunks in its FORM, with 4-byte sizes.
constexpr uint32_t kSurface = scope(kScopeSurface) | scope(kScopeLwo3);
// LWOB surface sub-chunks, whose COLR is four single bytes rather than LWO2's three floats and an
// envelope.
constexpr uint32_t kOlderSurface = scope(kScopeLwobSurface);
// Rows under this mask match at both the kScopeSubLeaves and the kScopeLwo3 levels.
constexpr uint32_t kClipParts = scope(kScopeSubLeaves) | scope(kScopeLwo3);
// The ID and 4-byte size header rows for levels whose chunks have IFF's 8-byte header; top-level
// chunks of LWO2, LWOB and LWO3 share it.
constexpr uint32_t kIffHeaders =
    scope(kScopeIff) | scope(kScopeLwo2) | scope(kScopeLwob) | scope(kScopeLwo3);
// The same two header fields at sub-chunk levels, where the size is only 2 bytes, so a header
// there is 6 bytes long.
constexpr uint32_t kSubChunkHeaders =
    scope(kScopeSurface) | scope(kScopeLwobSurface) | scope(kScopeBlock) | scope(kScopeSubLeaves);
// RIFF and WebP levels share the header rows and the RIFF and LIST type rows. Byte order comes
// from the chunk layout, not from these rows.
constexpr uint32_t kRiff = scope(kScopeRiff) | scope(kScopeWebp);
// The FORM type row applies at the plain IFF level and at LWO3's, where FORMs nest within the
// object.
constexpr uint32_t kForms = scope(kScopeIff) | scope(kScopeLwo3);

// Rows of one chunk, part and scope mask must be consecutive and in the order their fields lie in
// the bytes, because findFieldRows returns only the first run of matching rows and the walk reads
// them in turn. Head rows come first, then one kFieldRecord row, then the record's further fields.
// Worked: an LWO2 POLS is a type, then per polygon a vertex count whose low 10 bits say how many
// Vx vertex rows follow, so 0x0004 is followed by four indices.
constexpr ChunkField kChunkFields[] = {
    // Headers.
    {.scopes = kIffHeaders, .part = kFieldInHeader, .name = "ID", .type = kFieldId4},
    {.scopes = kIffHeaders, .part = kFieldInHeader, .name = "size", .type = kFieldU4},
    {.scopes = kSubChunkHeaders, .part = kFieldInHeader, .name = "ID", .type = kFieldId4},
    {.scopes = kSubChunkHeaders, .part = kFieldInHeader, .name = "size", .type = kFieldU2},
    {.scopes = kRiff, .part = kFieldInHeader, .name = "ID", .type = kFieldId4},
    {.scopes = kRiff, .part = kFieldInHeader, .name = "size", .type = kFieldU4},
    {.scopes = scope(kScopePng), .part = kFieldInHeader, .name = "length", .type = kFieldU4},
    {.scopes = scope(kScopePng), .part = kFieldInHeader, .name = "type", .type = kFieldId4},
    {.scopes = scope(kScopePng), .part = kFieldInTrailer, .name = "CRC", .type = kFieldCrc},
    {.scopes = scope(kScopeGlbFile), .part = kFieldInHeader, .name = "magic", .type = kFieldId4},
    {.scopes = scope(kScopeGlbFile), .part = kFieldInHeader, .name = "version", .type = kFieldU4},
    {.scopes = scope(kScopeGlbFile), .part = kFieldInHeader, .name = "length", .type = kFieldU4},
    {.scopes = scope(kScopeGlb), .part = kFieldInHeader, .name = "length", .type = kFieldU4},
    {.scopes = scope(kScopeGlb), .part = kFieldInHeader, .name = "type", .type = kFieldId4},

    // The type of every form and list.
    {.scopes = kForms, .chunk = "FORM", .name = "type", .type = kFieldId4},
    {.scopes = scope(kScopeIff), .chunk = "LIST", .name = "type", .type = kFieldId4},
    {.scopes = scope(kScopeIff), .chunk = "CAT ", .name = "type", .type = kFieldId4},
    {.scopes = scope(kScopeIff), .chunk = "PROP", .name = "type", .type = kFieldId4},
    {.scopes = kRiff, .chunk = "RIFF", .name = "type", .type = kFieldId4},
    {.scopes = kRiff, .chunk = "LIST", .name = "type", .type = kFieldId4},

    // LightWave objects, LWO2 and LWO3.
    {.scopes = kObject,
     .chunk = "TAGS",
     .name = "",
     .type = kFieldS0,
     .repeat = kFieldRecord,
     .record = "tag",
     .detail = "# tag~"},
    {.scopes = kObject, .chunk = "LAYR", .name = "number", .type = kFieldU2, .detail = "#"},
    {.scopes = kObject, .chunk = "LAYR", .name = "flags", .type = kFieldU2},
    {.scopes = kObject, .chunk = "LAYR", .name = "pivot", .type = kFieldVec12},
    {.scopes = kObject, .chunk = "LAYR", .name = "name", .type = kFieldS0, .detail = "#"},
    {.scopes = kObject,
     .chunk = "LAYR",
     .name = "parent",
     .type = kFieldU2,
     .repeat = kFieldOnceIfRoom,
     .detail = "parent #"},
    {.scopes = kObject,
     .chunk = "PNTS",
     .name = "",
     .type = kFieldVec12,
     .repeat = kFieldRecord,
     .record = "point",
     .detail = "# point~"},
    {.scopes = kObject, .chunk = "BBOX", .name = "min", .type = kFieldVec12},
    {.scopes = kObject, .chunk = "BBOX", .name = "max", .type = kFieldVec12},
    {.scopes = kObject, .chunk = "VMAP", .name = "type", .type = kFieldId4, .detail = "#"},
    {.scopes = kObject,
     .chunk = "VMAP",
     .name = "dimension",
     .type = kFieldU2,
     .detail = "dimension #"},
    {.scopes = kObject, .chunk = "VMAP", .name = "name", .type = kFieldS0, .detail = "#"},
    {.scopes = kObject,
     .chunk = "VMAP",
     .name = "point",
     .type = kFieldVx,
     .repeat = kFieldRecord,
     .record = "entry"},
    {.scopes = kObject,
     .chunk = "VMAP",
     .name = "value",
     .type = kFieldF4,
     .repeat = kFieldPerDimension},
    {.scopes = kObject, .chunk = "VMAD", .name = "type", .type = kFieldId4, .detail = "#"},
    {.scopes = kObject,
     .chunk = "VMAD",
     .name = "dimension",
     .type = kFieldU2,
     .detail = "dimension #"},
    {.scopes = kObject, .chunk = "VMAD", .name = "name", .type = kFieldS0, .detail = "#"},
    {.scopes = kObject,
     .chunk = "VMAD",
     .name = "point",
     .type = kFieldVx,
     .repeat = kFieldRecord,
     .record = "entry"},
    {.scopes = kObject,
     .chunk = "VMAD",
     .name = "polygon",
     .type = kFieldVx,
     .repeat = kFieldInRecord},
    {.scopes = kObject,
     .chunk = "VMAD",
     .name = "value",
     .type = kFieldF4,
     .repeat = kFieldPerDimension},
    {.scopes = kObject, .chunk = "POLS", .name = "type", .type = kFieldId4, .detail = "#"},
    {.scopes = kObject,
     .chunk = "POLS",
     .name = "vertex count",
     .type = kFieldCount10,
     .repeat = kFieldRecord,
     .record = "polygon"},
    {.scopes = kObject,
     .chunk = "POLS",
     .name = "vertex",
     .type = kFieldVx,
     .repeat = kFieldPerCount,
     .refersTo = "point"},
    {.scopes = kObject, .chunk = "PTAG", .name = "type", .type = kFieldId4, .detail = "#"},
    {.scopes = kObject,
     .chunk = "PTAG",
     .name = "polygon",
     .type = kFieldVx,
     .repeat = kFieldRecord,
     .record = "entry"},
    {.scopes = kObject, .chunk = "PTAG", .name = "tag", .type = kFieldU2, .repeat = kFieldInRecord},
    {.scopes = kObject, .chunk = "VMPA", .name = "UV subdivision type", .type = kFieldI4},
    {.scopes = kObject, .chunk = "VMPA", .name = "sketch colour", .type = kFieldI4},
    {.scopes = kObject, .chunk = "CLIP", .name = "index", .type = kFieldU4},
    {.scopes = kObject, .chunk = "ENVL", .name = "index", .type = kFieldVx},
    {.scopes = kObject, .chunk = "DESC", .name = "text", .type = kFieldS0},
    {.scopes = kObject, .chunk = "TEXT", .name = "text", .type = kFieldS0},
    {.scopes = kClipParts, .chunk = "STIL", .name = "name", .type = kFieldS0, .detail = "#"},
    {.scopes = scope(kScopeLwo2), .chunk = "SURF", .name = "name", .type = kFieldS0},
    {.scopes = scope(kScopeLwo2), .chunk = "SURF", .name = "source", .type = kFieldS0},
    // LWO3 writes names in a chunk whose ID is four blanks.
    {.scopes = scope(kScopeLwo3),
     .chunk = "    ",
     .name = "",
     .type = kFieldS0,
     .repeat = kFieldRecord,
     .record = "name"},

    // A surface's sub-chunks, LWO2 and LWO3.
    {.scopes = kSurface, .chunk = "COLR", .name = "colour", .type = kFieldCol12},
    {.scopes = kSurface, .chunk = "COLR", .name = "envelope", .type = kFieldVx},
    {.scopes = kSurface, .chunk = "DIFF", .name = "intensity", .type = kFieldF4},
    {.scopes = kSurface, .chunk = "DIFF", .name = "envelope", .type = kFieldVx},
    {.scopes = kSurface, .chunk = "LUMI", .name = "intensity", .type = kFieldF4},
    {.scopes = kSurface, .chunk = "LUMI", .name = "envelope", .type = kFieldVx},
    {.scopes = kSurface, .chunk = "SPEC", .name = "intensity", .type = kFieldF4},
    {.scopes = kSurface, .chunk = "SPEC", .name = "envelope", .type = kFieldVx},
    {.scopes = kSurface, .chunk = "REFL", .name = "intensity", .type = kFieldF4},
    {.scopes = kSurface, .chunk = "REFL", .name = "envelope", .type = kFieldVx},
    {.scopes = kSurface, .chunk = "TRAN", .name = "intensity", .type = kFieldF4},
    {.scopes = kSurface, .chunk = "TRAN", .name = "envelope", .type = kFieldVx},
    {.scopes = kSurface, .chunk = "TRNL", .name = "intensity", .type = kFieldF4},
    {.scopes = kSurface, .chunk = "TRNL", .name = "envelope", .type = kFieldVx},
    {.scopes = kSurface, .chunk = "SMAN", .name = "angle", .type = kFieldF4},
    {.scopes = kSurface, .chunk = "SIDE", .name = "sidedness", .type = kFieldU2},

    // The older objects, LWOB and LWLO.
    {.scopes = kOlderObject,
     .chunk = "PNTS",
     .name = "",
     .type = kFieldVec12,
     .repeat = kFieldRecord,
     .record = "point",
     .detail = "# point~"},
    {.scopes = kOlderObject,
     .chunk = "SRFS",
     .name = "",
     .type = kFieldS0,
     .repeat = kFieldRecord,
     .record = "surface"},
    {.scopes = kOlderObject,
     .chunk = "POLS",
     .name = "vertex count",
     .type = kFieldU2,
     .repeat = kFieldRecord,
     .record = "polygon"},
    {.scopes = kOlderObject,
     .chunk = "POLS",
     .name = "vertex",
     .type = kFieldU2,
     .repeat = kFieldPerCount,
     .refersTo = "point"},
    {.scopes = kOlderObject,
     .chunk = "POLS",
     .name = "surface",
     .type = kFieldI2,
     .repeat = kFieldInRecord},
    // A negative surface: detail polygons follow the polygon, as records of their own.
    {.scopes = kOlderObject,
     .chunk = "POLS",
     .name = "detail polygons",
     .type = kFieldU2,
     .repeat = kFieldIfNegative},
    {.scopes = kOlderObject, .chunk = "LAYR", .name = "number", .type = kFieldU2, .detail = "#"},
    {.scopes = kOlderObject, .chunk = "LAYR", .name = "flags", .type = kFieldU2},
    {.scopes = kOlderObject, .chunk = "LAYR", .name = "name", .type = kFieldS0, .detail = "#"},
    {.scopes = kOlderObject, .chunk = "SURF", .name = "name", .type = kFieldS0},
    {.scopes = kOlderSurface, .chunk = "COLR", .name = "red", .type = kFieldU1},
    {.scopes = kOlderSurface, .chunk = "COLR", .name = "green", .type = kFieldU1},
    {.scopes = kOlderSurface, .chunk = "COLR", .name = "blue", .type = kFieldU1},
    {.scopes = kOlderSurface, .chunk = "COLR", .name = "unused", .type = kFieldU1},
    {.scopes = kOlderSurface, .chunk = "FLAG", .name = "flags", .type = kFieldU2},

    // PNG.
    {.scopes = scope(kScopePng), .chunk = "IHDR", .name = "width", .type = kFieldU4, .detail = "#"},
    {.scopes = scope(kScopePng),
     .chunk = "IHDR",
     .name = "height",
     .type = kFieldU4,
     .detail = "x #"},
    {.scopes = scope(kScopePng), .chunk = "IHDR", .name = "bit depth", .type = kFieldU1},
    {.scopes = scope(kScopePng), .chunk = "IHDR", .name = "colour type", .type = kFieldU1},
    {.scopes = scope(kScopePng), .chunk = "IHDR", .name = "compression", .type = kFieldU1},
    {.scopes = scope(kScopePng), .chunk = "IHDR", .name = "filter", .type = kFieldU1},
    {.scopes = scope(kScopePng), .chunk = "IHDR", .name = "interlace", .type = kFieldU1},
    {.scopes = scope(kScopePng), .chunk = "tEXt", .name = "keyword", .type = kFieldZ0},
    {.scopes = scope(kScopePng), .chunk = "tEXt", .name = "text", .type = kFieldRest},

    // WAVE, little-endian as every RIFF.
    {.scopes = scope(kScopeRiff), .chunk = "fmt ", .name = "format", .type = kFieldU2},
    {.scopes = scope(kScopeRiff),
     .chunk = "fmt ",
     .name = "channels",
     .type = kFieldU2,
     .detail = "# channel~"},
    {.scopes = scope(kScopeRiff),
     .chunk = "fmt ",
     .name = "sample rate",
     .type = kFieldU4,
     .detail = "# Hz"},
    {.scopes = scope(kScopeRiff), .chunk = "fmt ", .name = "byte rate", .type = kFieldU4},
    {.scopes = scope(kScopeRiff), .chunk = "fmt ", .name = "block align", .type = kFieldU2},
    {.scopes = scope(kScopeRiff), .chunk = "fmt ", .name = "bits per sample", .type = kFieldU2},
};
// The number of rows, used by the constexpr head check and by every lookup below.
constexpr int kChunkFieldCount = sizeof kChunkFields / sizeof kChunkFields[0];

// Two rows are one group when mask, part and ID bytes all match. The ID is compared byte by byte
// because memcmp cannot run in a constant expression. Header and trailer rows have empty IDs, so
// their IDs compare equal.
constexpr bool sameChunk(const ChunkField& a, const ChunkField& b) {
  return a.scopes == b.scopes && a.part == b.part && a.chunk[0] == b.chunk[0] &&
         a.chunk[1] == b.chunk[1] && a.chunk[2] == b.chunk[2] && a.chunk[3] == b.chunk[3];
}

// The most fields any chunk's head holds before its records.
constexpr int longestHead() {
  int longest = 0;
  int head = 0;
  bool inRecords = false;
  for (int row = 0; row < kChunkFieldCount; ++row) {
    // A change of group restarts the count, so each chunk's head is counted from its own first
    // row.
    if (row > 0 && !sameChunk(kChunkFields[row], kChunkFields[row - 1])) {
      head = 0;
      inRecords = false;
    }
    // From the first kFieldRecord row on, the group's remaining rows are record fields and no
    // longer count toward the head.
    inRecords = inRecords || kChunkFields[row].repeat == kFieldRecord;
    // Worked: PNG's IHDR has seven rows and no record row, the longest head in the table, against
    // kMaxHeadFields of 8.
    if (!inRecords && ++head > longest) longest = head;
  }
  return longest;
}
// readFieldHead stores each head row's start and size by row index in FieldContext arrays of
// kMaxHeadFields entries. A longer head added to the table stops the build here instead of writing
// past those arrays.
static_assert(longestHead() <= kMaxHeadFields, "every head field has its place kept");

// Header and trailer rows match any chunk of their scope, since the ID is not compared for them;
// data rows also need the four ID bytes. These are compared without a terminator, so id needs no
// NUL.
bool rowMatches(const ChunkField& row, int chunkScope, const unsigned char* id, int part) {
  return row.part == part && (row.scopes & scope(chunkScope)) &&
         (part != kFieldInData || std::memcmp(row.chunk, id, 4) == 0);
}

// Value names of one vertex map type. Entries past the last name are left null by the
// initializers, and type holds the four ID bytes plus the literal's NUL.
struct VertexMapNames {
  char type[5];
  const char* names[4];
};

// Value names of the vertex map types whose values have them.
constexpr VertexMapNames kVertexMapNames[] = {
    {"TXUV", {"u", "v"}},      {"RGB ", {"r", "g", "b"}}, {"RGBA", {"r", "g", "b", "a"}},
    {"MORF", {"x", "y", "z"}}, {"SPOT", {"x", "y", "z"}}, {"NORM", {"x", "y", "z"}},
    {"WGHT", {"weight"}},
};

}  // namespace

// Scans the table from the top for the first row matching the scope, ID and part, then extends the
// run while the following rows match too. Matching rows placed further down after a gap are never
// reached. The returned pointer is into the static table. Worked: an LWO2 VMAP's data part gives
// five rows: type, dimension, name, point and value.
FieldRows findFieldRows(int chunkScope, const unsigned char* id, int part) {
  for (int row = 0; row < kChunkFieldCount; ++row) {
    if (!rowMatches(kChunkFields[row], chunkScope, id, part)) continue;
    int count = 1;
    while (row + count < kChunkFieldCount &&
           rowMatches(kChunkFields[row + count], chunkScope, id, part))
      ++count;
    return FieldRows{kChunkFields + row, count};
  }
  // No row applies, as for a chunk ID the tables do not name; callers treat a count of 0 as no
  // fields.
  return FieldRows{nullptr, 0};
}

// Zero marks the types measured from their bytes: Vx, S0, Z0 and Rest. Callers also take a size
// from 1 to 4 to mean the field can be read as a number by fieldNumber.
int fixedFieldSize(int type) {
  switch (type) {
    case kFieldU1:
      return 1;
    case kFieldU2:
    case kFieldI2:
    case kFieldCount10:
      return 2;
    case kFieldU4:
    case kFieldI4:
    case kFieldF4:
    case kFieldId4:
    case kFieldCrc:
      return 4;
    case kFieldVec12:
    case kFieldCol12:
      return 12;
    default:
      return 0;
  }
}

// The names apply only when the map's dimension equals the number of names its type lists. So a
// TXUV of dimension 2 gives "v" for index 1, while a TXUV of dimension 3 gives null for every
// index. Any type missing from the list also gives null, and index must be below that count.
const char* vertexMapValueName(const unsigned char* type, int dimension, int index) {
  for (const VertexMapNames& names : kVertexMapNames) {
    if (std::memcmp(names.type, type, 4) != 0) continue;
    int named = 0;
    while (named < 4 && names.names[named]) ++named;
    return dimension == named ? names.names[index] : nullptr;
  }
  return nullptr;
}
