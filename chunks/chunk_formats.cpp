/*
 * Holds the tables that tell chunked file formats apart and describe how each scope's chunk
 * headers are laid out, plus the lookups over them. recogniseChunkFormat picks a file format row
 * by its leading magic bytes. findChunkContainer says which chunks in a scope hold further chunks,
 * and in which scope those are read. kChunkLayouts gives the header layout for any scope.
 * updateCrc32 computes a running CRC-32 over a byte range.
 */
#include "chunks/chunk_formats.h"

#include <cstring>

const ChunkFileFormat kChunkFileFormats[] = {
    {"IFF", "FORM", 4, 0, kScopeIff},
    {"IFF", "LIST", 4, 0, kScopeIff},
    {"IFF", "CAT ", 4, 0, kScopeIff},
    {"RIFF", "RIFF", 4, 0, kScopeRiff},
    {"PNG", "\x89PNG\r\n\x1a\n", 8, 8, kScopePng},
    {"GLB", "glTF", 4, 0, kScopeGlbFile},
};
// Derived from the array itself, so adding a row updates the count.
const int kChunkFileFormatCount = sizeof kChunkFileFormats / sizeof kChunkFileFormats[0];

// ID, size: big-endian, even-padded. Size, ID: length first, nothing padded.
constexpr ChunkLayout kIffLayout = {0, 4, 4, 8, false, true, 0, false, false, false, 1};
constexpr ChunkLayout kRiffLayout = {0, 4, 4, 8, true, true, 0, false, false, false, 1};
constexpr ChunkLayout kSubChunkLayout = {0, 4, 2, 6, false, true, 0, false, false, false, 1};

// Initialised by position, so the rows must stay in the order of the scope constants named beside
// them; a row out of place gives a scope another scope's layout.
const ChunkLayout kChunkLayouts[kScopeCount] = {
    /* kScopeNone */ kIffLayout,
    /* kScopeIff */ kIffLayout,
    /* kScopeLwo2 */ kIffLayout,
    /* kScopeLwob */ kIffLayout,
    /* kScopeLwo3 */ kIffLayout,
    /* kScopeSurface */ kSubChunkLayout,
    /* kScopeLwobSurface */ kSubChunkLayout,
    /* kScopeBlock */ kSubChunkLayout,
    /* kScopeSubLeaves */ kSubChunkLayout,
    /* kScopeRiff */ kRiffLayout,
    /* kScopeWebp */ kRiffLayout,
    /* kScopePng */ {4, 0, 4, 8, false, false, 4, true, false, false, 1},
    /* kScopeGlbFile: magic, version, then the length of the whole file */
    {0, 8, 4, 12, true, false, 0, false, true, true, 1},
    /* kScopeGlb */ {4, 0, 4, 8, true, false, 0, false, false, false, 4},
};

// Searched top to bottom, first match wins, so a row with a form type must come before the
// catch-all row of the same scope and ID.
static const ChunkContainer kChunkContainers[] = {
    {kScopeIff, "FORM", "LWO2", kPrefixType, kScopeLwo2},
    {kScopeIff, "FORM", "LWOB", kPrefixType, kScopeLwob},
    {kScopeIff, "FORM", "LWO3", kPrefixType, kScopeLwo3},
    // LightWave 5's layered object is an older object with layers.
    {kScopeIff, "FORM", "LWLO", kPrefixType, kScopeLwob},
    {kScopeIff, "FORM", "", kPrefixType, kScopeIff},
    {kScopeIff, "LIST", "", kPrefixType, kScopeIff},
    {kScopeIff, "CAT ", "", kPrefixType, kScopeIff},
    {kScopeIff, "PROP", "", kPrefixType, kScopeIff},
    {kScopeLwo2, "CLIP", "", kPrefixIndex, kScopeSubLeaves},
    {kScopeLwo2, "ENVL", "", kPrefixEnvelopeIndex, kScopeSubLeaves},
    {kScopeLwo2, "SURF", "", kPrefixTwoNames, kScopeSurface},
    {kScopeLwob, "CLIP", "", kPrefixIndex, kScopeSubLeaves},
    {kScopeLwob, "ENVL", "", kPrefixEnvelopeIndex, kScopeSubLeaves},
    {kScopeLwob, "SURF", "", kPrefixName, kScopeLwobSurface},
    // Surfaces, clips, envelopes and their nodes are FORMs at any depth, with
    // 4-byte sizes throughout.
    {kScopeLwo3, "FORM", "", kPrefixType, kScopeLwo3},
    {kScopeSurface, "BLOK", "", kPrefixNone, kScopeBlock},
    {kScopeBlock, "IMAP", "", kPrefixOrdinal, kScopeSubLeaves},
    {kScopeBlock, "PROC", "", kPrefixOrdinal, kScopeSubLeaves},
    {kScopeBlock, "GRAD", "", kPrefixOrdinal, kScopeSubLeaves},
    {kScopeBlock, "SHDR", "", kPrefixOrdinal, kScopeSubLeaves},
    {kScopeBlock, "TMAP", "", kPrefixNone, kScopeSubLeaves},
    {kScopeRiff, "RIFF", "WEBP", kPrefixType, kScopeWebp},
    {kScopeRiff, "RIFF", "", kPrefixType, kScopeRiff},
    {kScopeRiff, "LIST", "", kPrefixType, kScopeRiff},
    // An animation's frame holds the frame's own ALPH, VP8 or VP8L chunks.
    {kScopeWebp, "ANMF", "", kPrefixFrame, kScopeWebp},
    {kScopeGlbFile, "glTF", "", kPrefixNone, kScopeGlb},
};

const ChunkContainer* findChunkContainer(int scope, const unsigned char* id,
                                         const unsigned char* formType) {
  for (const ChunkContainer& row : kChunkContainers) {
    if (row.scope != scope || std::memcmp(row.id, id, 4) != 0) continue;
    // A null formType accepts the first row for the scope and ID; an empty row type accepts any
    // form type. For example, FORM of type LWO2 in kScopeIff stops at its own row and gives
    // kScopeLwo2, while FORM of type ILBM reaches the empty-type FORM row and stays kScopeIff.
    if (!formType || row.formType[0] == '\0' || std::memcmp(row.formType, formType, 4) == 0)
      return &row;
  }
  return nullptr;
}

int recogniseChunkFormat(const unsigned char* firstBytes, int64_t count) {
  for (int row = 0; row < kChunkFileFormatCount; ++row) {
    const ChunkFileFormat& format = kChunkFileFormats[row];
    // The count check keeps memcmp inside the bytes given: a 4-byte file can match "FORM" but
    // never the 8-byte PNG magic.
    if (count >= format.magicLength &&
        std::memcmp(firstBytes, format.magic, static_cast<size_t>(format.magicLength)) == 0)
      return row;
  }
  // No row matched, including when count is shorter than every magic.
  return -1;
}

struct CrcTable {
  uint32_t entries[256];
  // constexpr, so the 256 entries are computed at compile time, each by shifting its index through
  // eight rounds.
  constexpr CrcTable() : entries() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
  }
};
static constexpr CrcTable kCrcTable;

uint32_t updateCrc32(uint32_t crc, const unsigned char* bytes, int64_t count) {
  // The input is inverted here and the result inverted on return, so passing a returned value back
  // in continues the same checksum over the next bytes; starting from 0 gives the checksum of the
  // bytes alone.
  uint32_t c = ~crc;
  for (int64_t i = 0; i < count; ++i) c = kCrcTable.entries[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}
