/*
 * Reads a chunk's fields through one cached window of file bytes held in viewer.fieldReader, sizes
 * each field from its type or its bytes, and walks table rows to find the field covering an
 * offset. A FieldContext must be set up first, by readFieldHead for the data part or by
 * outerFieldContext for a header or trailer. That context carries the part's limit, byte order,
 * dimension, head positions and fixed record size, which walkFields and fieldNumber then read. Any
 * fieldBytes call may refill the window, so a pointer it returned is good only until the next
 * call.
 */
#include "chunks/field_walk.h"

#include <algorithm>
#include <cstring>

#include "chunks/chunk_formats.h"
#include "chunks/chunk_reader.h"
#include "state/viewer_state.h"

namespace {

// Caps the search for a text's terminator at 64 KiB; a text with no NUL within that span is sized
// to the end of the part.
constexpr int64_t kLongestFieldText = 65536;

// Assembles count bytes, at most 4, least significant first. Little-endian takes the bytes in
// order and big-endian takes them from the end, so 01 02 gives 0x0201 or 0x0102.
uint32_t numberAt(const unsigned char* bytes, int count, bool littleEndian) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i)
    value |= static_cast<uint32_t>(bytes[littleEndian ? i : count - 1 - i]) << (8 * i);
  return value;
}

// Where the first NUL at or after at lies before limit; -1 where none does,
// -2 where the file could not be read.
int64_t findNul(int64_t at, int64_t limit) {
  while (at < limit) {
    const int count = static_cast<int>(std::min<int64_t>(limit - at, kFieldWindowLength));
    // Each piece passes limit as reach, so the window never reads ahead past the part's end.
    const unsigned char* bytes = fieldBytes(at, count, limit);
    if (!bytes) return -2;
    if (const void* nul = std::memchr(bytes, 0, static_cast<size_t>(count)))
      return at + (static_cast<const unsigned char*>(nul) - bytes);
    at += count;
  }
  return -1;
}

// The size of the field at `at` as its bytes give it, -1 where they cannot be read.
int64_t fieldSize(const FieldContext& context, int type, int64_t at) {
  if (const int size = fixedFieldSize(type)) return size;
  // Fixed sizes are returned even past the limit, so the caller can report the field as cut; a
  // variable field starting at or past the limit has size 0.
  if (at >= context.limit) return 0;
  switch (type) {
    case kFieldVx: {
      const unsigned char* first = fieldBytes(at, 1, context.limit);
      return first ? (first[0] == 0xFF ? 4 : 2) : -1;
    }
    case kFieldS0:
    case kFieldZ0: {
      // A text longer than any name is taken to run to the end: its end is
      // not looked for through the whole of a big chunk.
      const int64_t nul = findNul(at, std::min(context.limit, at + kLongestFieldText));
      if (nul == -2) return -1;
      if (nul < 0) return context.limit - at;
      const int64_t size = nul - at + 1;
      // S0 is padded to even length, so "Skin" with its NUL is 5 bytes and takes 6.
      return type == kFieldS0 ? size + (size & 1) : size;
    }
    default:  // kFieldRest
      return context.limit - at;
  }
}

// before is the number read from the previous numeric field: a POLS vertex count for
// kFieldPerCount, or an LWOB polygon's surface for kFieldIfNegative. Every other repeat kind
// occurs once.
int64_t repeatsOf(const FieldContext& context, const ChunkField& row, int64_t at, int64_t before) {
  switch (row.repeat) {
    case kFieldOnceIfRoom:
      return at < context.limit ? 1 : 0;
    case kFieldPerCount:
      return before;
    case kFieldPerDimension:
      return context.dimension;
    case kFieldIfNegative:
      return before < 0 ? 1 : 0;
    default:
      return 1;
  }
}

// The part's bytes end at end, or where the chunk's bytes do before it: at
// the end of the file or of a parent it runs past.
void setFieldLimit(const Chunk& chunk, int64_t end, FieldContext* context) {
  const int64_t held = std::min(chunk.end, viewer.fileSize);
  context->limit = std::min(end, held);
  // When the part fits in the chunk, it ends at its own end; otherwise the name says what cut it:
  // the file's end, or the chunk's own shorter end.
  context->limitName = end <= held ? "chunk" : held == viewer.fileSize ? "file" : "parent";
}

}  // namespace

const unsigned char* fieldBytes(int64_t at, int count, int64_t reach) {
  FieldReader& reader = viewer.fieldReader;
  // The cached window is reused while it covers all requested bytes. A refill starts at at, so any
  // pointer returned before it is no longer valid.
  if (at < reader.windowStart || at + count > reader.windowStart + reader.windowLength) {
    const int64_t wanted =
        std::min({int64_t{kFieldWindowLength}, viewer.fileSize - at, reach - at});
    // Too few bytes left in the file or before reach gives null without touching the window.
    if (at < 0 || wanted < count) return nullptr;
    const FileRead got = readChunkBytes(at, reader.window, wanted);
    reader.windowStart = at;
    // A failed read leaves an empty window, so the next call reads again.
    reader.windowLength = got.failed ? 0 : got.count;
    if (reader.windowLength < count) return nullptr;
  }
  return reader.window + (at - reader.windowStart);
}

bool fieldNumber(const FieldContext& context, int type, int64_t at, int64_t* value) {
  // Vx is always big-endian, as LightWave's files are. FF 00 01 2C is wide and gives 0x00012C,
  // which is 300.
  if (type == kFieldVx) {
    const unsigned char* first = fieldBytes(at, 1, context.limit);
    const bool wide = first && first[0] == 0xFF;
    const unsigned char* bytes = first ? fieldBytes(at, wide ? 4 : 2, context.limit) : nullptr;
    if (!bytes) return false;
    *value = wide ? numberAt(bytes + 1, 3, false) : numberAt(bytes, 2, false);
    return true;
  }
  const int size = fixedFieldSize(type);
  const unsigned char* bytes =
      size > 0 && size <= 4 ? fieldBytes(at, size, context.limit) : nullptr;
  if (!bytes) return false;
  const uint32_t raw = numberAt(bytes, size, context.littleEndian);
  switch (type) {
    case kFieldCount10:
      *value = raw & 0x3FF;
      return true;
    case kFieldI2:
      *value = static_cast<int16_t>(raw);
      return true;
    case kFieldI4:
      *value = static_cast<int32_t>(raw);
      return true;
    default:
      *value = raw;
      return true;
  }
}

FieldsWalked walkFields(const FieldContext& context, int first, int last, int64_t at,
                        int64_t target, FieldHit* hit) {
  // before changes only on numeric fields, so a text field in between keeps the previous count.
  int64_t before = 0;  // the number of the field before, which may count the next
  for (int index = first; index < last; ++index) {
    const ChunkField& row = context.rows.first[index];
    const int64_t repeats = repeatsOf(context, row, at, before);
    for (int64_t repeat = 0; repeat < repeats; ++repeat) {
      if (at >= context.limit) return FieldsWalked{context.limit, true, false, false};
      const int64_t size = fieldSize(context, row.type, at);
      if (size < 0) return FieldsWalked{at, false, true, false};
      // The target's field is taken even when it runs past the limit; the result then ends at the
      // limit with cut set.
      if (target >= at && target < at + size) {
        *hit = FieldHit{&row, at, size, -1, -1, 0};
        if (row.type == kFieldVec12 || row.type == kFieldCol12) {
          // A target 9 bytes into a vector lies in component 2, which starts 8 bytes in.
          hit->component = static_cast<int>((target - at) / 4);
          hit->start = at + 4 * hit->component;
          hit->size = 4;
        }
        if (row.repeat == kFieldPerCount || row.repeat == kFieldPerDimension) {
          hit->repeatIndex = repeat;
          hit->repeatCount = repeats;
        }
        const bool cut = at + size > context.limit;
        return FieldsWalked{cut ? context.limit : at + size, cut, false, true};
      }
      if (at + size > context.limit) return FieldsWalked{context.limit, true, false, false};
      if (fixedFieldSize(row.type) <= 4 && fixedFieldSize(row.type) > 0 &&
          !fieldNumber(context, row.type, at, &before))
        return FieldsWalked{at, false, true, false};
      at += size;
    }
  }
  // All rows were walked without a hit, so end is the first byte after them, such as the next
  // record's start.
  return FieldsWalked{at, false, false, false};
}

void outerFieldContext(const Chunk& chunk, int part, FieldContext* context) {
  *context = FieldContext{};
  context->rows = findFieldRows(chunk.scope, chunk.id, part);
  const ChunkLayout& layout = kChunkLayouts[chunk.scope];
  // Where the header would end, had the file held all of it.
  const int64_t end = part == kFieldInHeader ? chunk.header + layout.headerSize
                                             : chunk.dataEnd + layout.trailerBytes;
  setFieldLimit(chunk, end, context);
  context->littleEndian = layout.littleEndian;
  // Outer parts have no records, so recordRow is the row count.
  context->recordRow = context->rows.count;
  context->typeAt = context->nameAt = -1;
}

bool readFieldHead(const Chunk& chunk, FieldContext* context) {
  *context = FieldContext{};
  context->rows = findFieldRows(chunk.scope, chunk.id, kFieldInData);
  if (context->rows.count == 0) return false;
  // A container's fields end where its sub-chunks start.
  const int64_t end = chunk.inner != kScopeNone ? chunk.childStart : chunk.dataEnd;
  setFieldLimit(chunk, end, context);
  context->littleEndian = kChunkLayouts[chunk.scope].littleEndian;
  context->typeAt = context->nameAt = -1;
  context->recordRow = context->rows.count;
  int64_t at = chunk.dataStart;
  for (int index = 0; index < context->rows.count; ++index) {
    const ChunkField& row = context->rows.first[index];
    if (row.repeat == kFieldRecord) {
      context->recordRow = index;
      break;
    }
    context->headAt[index] = -1;
    // A kFieldOnceIfRoom row at the limit is absent and keeps headAt at -1.
    if (repeatsOf(*context, row, at, 0) == 0) continue;
    const int64_t size = fieldSize(*context, row.type, at);
    if (size < 0) return false;
    if (at < context->limit) context->headAt[index] = at;
    context->headSize[index] = size;
    // Dimension and type are taken only from a field wholly inside the part, while a name is kept
    // wherever it starts inside it.
    if (at + size <= context->limit) {
      int64_t value = 0;
      if (std::strcmp(row.name, "dimension") == 0 && fieldNumber(*context, row.type, at, &value))
        context->dimension = static_cast<uint32_t>(value);
      if (std::strcmp(row.name, "type") == 0) context->typeAt = at;
    }
    if (std::strcmp(row.name, "name") == 0 && at < context->limit) context->nameAt = at;
    at = std::min(at + size, context->limit);
  }
  context->recordsStart = at;
  // Records share one size only when every record row has a fixed size and does not repeat by
  // count, sign or room; a per-dimension row adds its size times the dimension. PNTS gives 12, so
  // point n starts at recordsStart + 12n, while any Vx or text row gives 0.
  for (int index = context->recordRow; index < context->rows.count; ++index) {
    const ChunkField& row = context->rows.first[index];
    const int size = fixedFieldSize(row.type);
    if (!size || row.repeat == kFieldPerCount || row.repeat == kFieldIfNegative ||
        row.repeat == kFieldOnceIfRoom) {
      context->fixedRecordSize = 0;
      break;
    }
    context->fixedRecordSize += row.repeat == kFieldPerDimension ? size * context->dimension : size;
  }
  return true;
}
