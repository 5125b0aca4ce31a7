#include "chunks/field_reader.h"

#include <algorithm>
#include <cstring>

#include "chunks/chunk_formats.h"
#include "chunks/chunk_locate.h"
#include "chunks/chunk_reader.h"
#include "chunks/chunk_text.h"
#include "chunks/field_tables.h"
#include "render/position_values.h"
#include "state/viewer_state.h"

namespace {

// The bytes [at, at + count) through the reader's window, or null where the
// file does not hold them all or could not be read. count is at most the
// window's length.
const unsigned char* fieldBytes(int64_t at, int count) {
  FieldReader& reader = viewer.fieldReader;
  if (at < reader.windowStart || at + count > reader.windowStart + reader.windowLength) {
    const int64_t wanted = std::min<int64_t>(kFieldWindowLength, viewer.fileSize - at);
    if (wanted < count) return nullptr;
    const FileRead got = readChunkBytes(at, reader.window, wanted);
    reader.windowStart = at;
    reader.windowLength = got.failed ? 0 : got.count;
    if (reader.windowLength < count) return nullptr;
  }
  return reader.window + (at - reader.windowStart);
}

uint32_t numberAt(const unsigned char* bytes, int count, bool littleEndian) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i)
    value |= static_cast<uint32_t>(bytes[littleEndian ? i : count - 1 - i]) << (8 * i);
  return value;
}

// Where the first NUL at or after at lies before limit, or -1.
int64_t findNul(int64_t at, int64_t limit) {
  while (at < limit) {
    const int count = static_cast<int>(std::min<int64_t>(limit - at, kFieldWindowLength));
    const unsigned char* bytes = fieldBytes(at, count);
    if (!bytes) return -1;
    if (const void* nul = std::memchr(bytes, 0, static_cast<size_t>(count)))
      return at + (static_cast<const unsigned char*>(nul) - bytes);
    at += count;
  }
  return -1;
}

// The chunk's part being read, and what its first fields tell the rest.
struct FieldContext {
  FieldRows rows;
  int recordRow;  // the first row of a record, rows.count where there are none
  int64_t limit;  // where the part's bytes end
  bool littleEndian;
  bool limitIsFileEnd;  // the file ends before the chunk does
  uint32_t dimension;
  int64_t typeAt;  // the "type" field of the chunk's head, -1 for none
  int64_t nameAt;  // its "name", -1 for none
  int64_t recordsStart;
  int fixedRecordSize;  // 0 where records differ in length
};

// A field found at an offset.
struct FieldHit {
  const ChunkField* row;
  int64_t start;        // its first byte
  int64_t size;         // as its type reads; it may run past the limit
  int component;        // of a VEC12 or COL12, -1 for none
  int64_t repeatIndex;  // among its repeats, -1 where it does not repeat
  int64_t repeatCount;
};

// The size of the field at `at`: -1 where the bytes that decide it cannot be read.
int64_t fieldSize(const FieldContext& context, int type, int64_t at) {
  if (const int size = fixedFieldSize(type)) return size;
  if (at >= context.limit) return 0;
  switch (type) {
    case kFieldVx: {
      const unsigned char* first = fieldBytes(at, 1);
      return first ? (first[0] == 0xFF ? 4 : 2) : -1;
    }
    case kFieldS0:
    case kFieldZ0: {
      const int64_t nul = findNul(at, context.limit);
      if (nul < 0) return chunkReadFailed() ? -1 : context.limit - at;
      const int64_t size = nul - at + 1;
      return type == kFieldS0 ? size + (size & 1) : size;
    }
    default:  // kFieldRest
      return context.limit - at;
  }
}

// The number a field holds, for the fields that count others.
bool fieldNumber(const FieldContext& context, int type, int64_t at, int64_t* value) {
  const int size = type == kFieldVx ? 4 : fixedFieldSize(type);
  if (type == kFieldVx) {
    const unsigned char* first = fieldBytes(at, 1);
    if (!first) return false;
    const unsigned char* bytes = fieldBytes(at, first[0] == 0xFF ? 4 : 2);
    if (!bytes) return false;
    *value = first[0] == 0xFF ? numberAt(bytes + 1, 3, false) : numberAt(bytes, 2, false);
    return true;
  }
  const unsigned char* bytes = fieldBytes(at, size);
  if (!bytes) return false;
  const uint32_t raw = numberAt(bytes, size, context.littleEndian);
  switch (type) {
    case kFieldCount10:
      *value = raw & 0x3FF;
      break;
    case kFieldI2:
      *value = static_cast<int16_t>(raw);
      break;
    case kFieldI4:
      *value = static_cast<int32_t>(raw);
      break;
    default:
      *value = raw;
  }
  return true;
}

// How a walk over fields ended.
struct FieldsWalked {
  int64_t end;  // after the last field, at most the limit
  bool cut;     // a field ran past the limit
  bool failed;  // the file could not be read
  bool hit;     // the target's field was found
};

// Walks the rows [first, last) from at, as many of each as they repeat,
// until the target's field is found or the rows end.
FieldsWalked walkFields(const FieldContext& context, int first, int last, int64_t at,
                        int64_t target, FieldHit* hit) {
  int64_t before = 0;  // the number of the field before, which may count the next
  for (int index = first; index < last; ++index) {
    const ChunkField& row = context.rows.first[index];
    int64_t repeats = 1;
    switch (row.repeat) {
      case kFieldOnceIfRoom:
        repeats = at < context.limit ? 1 : 0;
        break;
      case kFieldPerCount:
        repeats = before;
        break;
      case kFieldPerDimension:
        repeats = context.dimension;
        break;
      case kFieldIfNegative:
        repeats = before < 0 ? 1 : 0;
        break;
    }
    for (int64_t repeat = 0; repeat < repeats; ++repeat) {
      if (at >= context.limit) return FieldsWalked{context.limit, true, false, false};
      const int64_t size = fieldSize(context, row.type, at);
      if (size < 0) return FieldsWalked{at, false, true, false};
      if (target >= at && target < at + size) {
        const int part = row.type == kFieldVec12 || row.type == kFieldCol12 ? 4 : 0;
        *hit = FieldHit{&row, at, size, -1, -1, 0};
        if (part) {
          hit->component = static_cast<int>((target - at) / part);
          hit->start = at + hit->component * part;
          hit->size = part;
        }
        if (row.repeat == kFieldPerCount || row.repeat == kFieldPerDimension) {
          hit->repeatIndex = repeat;
          hit->repeatCount = repeats;
        }
        return FieldsWalked{std::min(at + size, context.limit), at + size > context.limit, false,
                            true};
      }
      if (at + size > context.limit) return FieldsWalked{context.limit, true, false, false};
      if (fixedFieldSize(row.type) && fixedFieldSize(row.type) <= 4 &&
          !fieldNumber(context, row.type, at, &before))
        return FieldsWalked{at, false, true, false};
      at += size;
    }
  }
  return FieldsWalked{at, false, false, false};
}

// Sets up the context of a chunk's data, reading its head: where records
// start and what the head tells them. False where no table applies or the
// file could not be read.
bool readHead(const Chunk& chunk, FieldContext* context) {
  *context = FieldContext{};
  context->rows = findFieldRows(chunk.scope, chunk.id, kFieldInData);
  if (context->rows.count == 0) return false;
  const int64_t dataEnd = chunkHasChildren(chunk) ? chunk.childStart : chunk.dataEnd;
  context->limit = std::min(dataEnd, viewer.fileSize);
  context->limitIsFileEnd = viewer.fileSize < dataEnd;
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
    if (row.repeat == kFieldOnceIfRoom && at >= context->limit) continue;
    const int64_t size = fieldSize(*context, row.type, at);
    if (size < 0) return false;
    if (at + size <= context->limit) {
      int64_t value = 0;
      if (std::strcmp(row.name, "dimension") == 0 && fieldNumber(*context, row.type, at, &value))
        context->dimension = static_cast<uint32_t>(value);
      if (std::strcmp(row.name, "type") == 0) context->typeAt = at;
      if (std::strcmp(row.name, "name") == 0) context->nameAt = at;
    }
    at = std::min(at + size, context->limit);
  }
  context->recordsStart = at;
  context->fixedRecordSize = 0;
  for (int index = context->recordRow; index < context->rows.count; ++index) {
    const ChunkField& row = context->rows.first[index];
    const int size = fixedFieldSize(row.type);
    if (!size || row.repeat == kFieldPerCount || row.repeat == kFieldIfNegative ||
        row.repeat == kFieldOnceIfRoom) {
      context->fixedRecordSize = 0;
      break;
    }
    context->fixedRecordSize +=
        row.repeat == kFieldPerDimension ? size * static_cast<int>(context->dimension) : size;
  }
  return true;
}

// One record: where it starts and ends, its number, and the record before it.
struct RecordSpot {
  int64_t number;
  int64_t start;
  int64_t end;
  int64_t previous;  // -1 for none
  int64_t count;     // records in the chunk, -1 while not known
};

enum FindRecordResult { kRecordFound, kRecordCounting, kRecordUnreadable };

FieldsWalked walkRecord(const FieldContext& context, int64_t at, int64_t target, FieldHit* hit) {
  return walkFields(context, context.recordRow, context.rows.count, at, target, hit);
}

void adoptFieldIndex(const Chunk& chunk, const FieldContext& context) {
  FieldIndex& index = viewer.fieldReader.index;
  index.valid = true;
  index.chunkHeader = chunk.header;
  index.recordsStart = context.recordsStart;
  index.stride = 1;
  index.count = 1;
  index.checkpoints[0] = context.recordsStart;
  index.frontier = context.recordsStart;
  index.frontierNumber = 0;
  index.frontierPrevious = -1;
  index.complete = context.recordsStart >= context.limit;
}

// The record after the frontier was found: it becomes the frontier, and a
// checkpoint when its number is a multiple of the stride.
void extendFieldIndex(int64_t next, int64_t limit) {
  FieldIndex& index = viewer.fieldReader.index;
  index.frontierPrevious = index.frontier;
  index.frontier = next;
  ++index.frontierNumber;
  if (next >= limit) {
    index.complete = true;
    return;
  }
  if (index.frontierNumber % index.stride != 0) return;
  if (index.count == kFieldCheckpoints) {
    for (int i = 0; i < kFieldCheckpoints / 2; ++i) index.checkpoints[i] = index.checkpoints[2 * i];
    index.count = kFieldCheckpoints / 2;
    index.stride *= 2;
    if (index.frontierNumber % index.stride != 0) return;
  }
  index.checkpoints[index.count++] = next;
}

// The record holding target, which lies in [recordsStart, limit).
FindRecordResult findRecord(const Chunk& chunk, const FieldContext& context, int64_t target,
                            RecordSpot* spot) {
  const int64_t size = context.fixedRecordSize;
  if (size > 0) {
    spot->number = (target - context.recordsStart) / size;
    spot->start = context.recordsStart + spot->number * size;
    spot->end = std::min(spot->start + size, context.limit);
    spot->previous = spot->number > 0 ? spot->start - size : -1;
    spot->count = (context.limit - context.recordsStart + size - 1) / size;
    return kRecordFound;
  }
  FieldIndex& index = viewer.fieldReader.index;
  if (!index.valid || index.chunkHeader != chunk.header ||
      index.recordsStart != context.recordsStart)
    adoptFieldIndex(chunk, context);
  // From before the target, so that a record starting at it has the one before it.
  const int64_t before = target > context.recordsStart ? target - 1 : target;
  int64_t at, number, previous;
  if (index.frontier <= before && !index.complete) {
    at = index.frontier;
    number = index.frontierNumber;
    previous = index.frontierPrevious;
  } else {
    const int64_t* last =
        std::upper_bound(index.checkpoints, index.checkpoints + index.count, before);
    const int64_t checkpoint = last - index.checkpoints - 1;
    at = index.checkpoints[checkpoint];
    number = checkpoint * index.stride;
    previous = -1;
  }
  for (int64_t steps = 0; at < context.limit; ++steps) {
    if (steps == kFieldWalkBudget) return kRecordCounting;
    FieldHit ignored;
    const FieldsWalked walked = walkRecord(context, at, -1, &ignored);
    if (walked.failed) return kRecordUnreadable;
    if (at == index.frontier && !index.complete) extendFieldIndex(walked.end, context.limit);
    if (target < walked.end) {
      *spot =
          RecordSpot{number, at, walked.end, previous, index.complete ? index.frontierNumber : -1};
      return kRecordFound;
    }
    previous = at;
    at = walked.end;
    ++number;
  }
  return kRecordUnreadable;
}

// The data part of the chunk holding offset, read up to its records.
bool chunkAt(int64_t offset, const Chunk** chunk) {
  ChunkSpot spot;
  viewer.fieldReader.windowLength = 0;
  if (!locateChunks(offset, &spot) || spot.depth == 0) return false;
  *chunk = &innermostChunk(spot);
  return true;
}

void putQuoted(ChunkText* out, int64_t at, int64_t end) {
  // Names longer than this are cut in the line anyway.
  constexpr int kShownName = 200;
  const int count = static_cast<int>(std::min<int64_t>(end - at, kShownName));
  const unsigned char* bytes = count > 0 ? fieldBytes(at, count) : nullptr;
  const void* nul = bytes ? std::memchr(bytes, 0, static_cast<size_t>(count)) : nullptr;
  const int shown =
      nul ? static_cast<int>(static_cast<const unsigned char*>(nul) - bytes) : (bytes ? count : 0);
  putChunkText(out, "\"");
  putChunkBytes(out, bytes, shown);
  if (!nul && end - at > count) putChunkText(out, "...");
  putChunkText(out, "\"");
}

void putHex(ChunkText* out, uint32_t value, int digits) {
  static const char hexDigits[] = "0123456789ABCDEF";
  char text[11] = "0x";
  for (int i = 0; i < digits; ++i) text[2 + i] = hexDigits[(value >> (4 * (digits - 1 - i))) & 15];
  text[2 + digits] = '\0';
  putChunkText(out, text);
}

// A field's value, or nothing where its bytes are not all there.
void putFieldValue(ChunkText* out, const FieldContext& context, const FieldHit& hit) {
  const ChunkField& row = *hit.row;
  if (row.type == kFieldS0 || row.type == kFieldZ0 || row.type == kFieldRest)
    return putQuoted(out, hit.start, std::min(hit.start + hit.size, context.limit));
  if (hit.start + hit.size > context.limit) return;
  const int size = static_cast<int>(hit.size);
  const unsigned char* bytes = fieldBytes(hit.start, size);
  if (!bytes) return;
  const uint32_t raw = numberAt(bytes, size, context.littleEndian);
  switch (row.type) {
    case kFieldVec12:
    case kFieldCol12:
    case kFieldF4: {
      // The values line's own text for these bytes.
      PositionValues values;
      formatPositionValues(bytes, 4, context.littleEndian ? kIntel : kMotorola, &values);
      return putChunkText(out, values.text[kValueF32]);
    }
    case kFieldId4:
      return putChunkBytes(out, bytes, 4);
    case kFieldCrc:
      return putHex(out, raw, 8);
    case kFieldVx: {
      int64_t index = 0;
      fieldNumber(context, kFieldVx, hit.start, &index);
      if (row.refersTo) {
        putChunkText(out, row.refersTo);
        putChunkText(out, " ");
      }
      return putChunkNumber(out, index);
    }
    case kFieldCount10:
      putChunkNumber(out, raw & 0x3FF);
      if (raw >> 10) {
        putChunkText(out, " (flag bits ");
        putHex(out, raw & 0xFC00, 4);
        putChunkText(out, ")");
      }
      return;
    case kFieldI2:
      return putChunkNumber(out, static_cast<int16_t>(raw));
    case kFieldI4:
      return putChunkNumber(out, static_cast<int32_t>(raw));
    default:
      return putChunkNumber(out, raw);
  }
}

void putFieldName(ChunkText* out, const FieldContext& context, const FieldHit& hit) {
  static const char* const vectorNames[] = {"x", "y", "z"};
  static const char* const colourNames[] = {"r", "g", "b"};
  const ChunkField& row = *hit.row;
  if (row.repeat == kFieldPerDimension) {
    const unsigned char* type = context.typeAt >= 0 ? fieldBytes(context.typeAt, 4) : nullptr;
    const char* name = type ? vertexMapValueName(type, static_cast<int>(context.dimension),
                                                 static_cast<int>(hit.repeatIndex))
                            : nullptr;
    if (name) return putChunkText(out, name);
  }
  putChunkText(out, row.name);
  if (hit.component >= 0) {
    if (row.name[0]) putChunkText(out, " ");
    putChunkText(out, (row.type == kFieldVec12 ? vectorNames : colourNames)[hit.component]);
  }
  if (hit.repeatIndex >= 0) {
    putChunkText(out, " ");
    putChunkNumber(out, hit.repeatIndex);
    putChunkText(out, " of ");
    putChunkNumber(out, hit.repeatCount);
  }
}

// "name = value", or "name ! problem" where the field's bytes are not all there.
void putField(ChunkText* out, const FieldContext& context, const FieldHit& hit, bool recordCut) {
  const int length = out->length;
  putFieldName(out, context, hit);
  const bool named = out->length > length;
  const bool whole = hit.start + hit.size <= context.limit;
  if (whole || hit.row->type == kFieldS0 || hit.row->type == kFieldZ0) {
    putChunkText(out, named ? " = " : "= ");
    putFieldValue(out, context, hit);
  }
  if (recordCut || !whole) {
    putChunkText(out, hit.row->repeat == kFieldOnce || hit.row->repeat == kFieldOnceIfRoom
                          ? " ! cut short by the end of the "
                          : " ! record cut short by the end of the ");
    putChunkText(out, context.limitIsFileEnd ? "file" : "chunk");
  }
}

// The header's or the trailer's field at offset.
void putOuterField(ChunkText* out, const Chunk& chunk, int part, int64_t start, int64_t offset) {
  FieldContext context{};
  context.rows = findFieldRows(chunk.scope, chunk.id, part);
  const int64_t end = part == kFieldInHeader ? chunk.dataStart : chunk.dataEnd + 4;
  context.limit = std::min(end, viewer.fileSize);
  context.limitIsFileEnd = viewer.fileSize < end;
  context.littleEndian = kChunkLayouts[chunk.scope].littleEndian;
  context.recordRow = context.rows.count;
  // PNG's length comes before its type: the rows follow the layout's order.
  FieldHit hit;
  if (!walkFields(context, 0, context.rows.count, start, offset, &hit).hit) return;
  putChunkText(out, " ");
  putField(out, context, hit, false);
}

// The head's type and name before a record: " FACE", " TXUV \"UVMap\"".
void putHeadDetail(ChunkText* out, const FieldContext& context) {
  if (context.typeAt >= 0 && context.typeAt + 4 <= context.recordsStart) {
    if (const unsigned char* type = fieldBytes(context.typeAt, 4)) {
      putChunkText(out, " ");
      putChunkBytes(out, type, 4);
    }
  }
  if (context.nameAt >= 0) {
    putChunkText(out, " ");
    putQuoted(out, context.nameAt, context.recordsStart);
  }
}

void putRecordField(ChunkText* out, const Chunk& chunk, const FieldContext& context,
                    int64_t offset) {
  RecordSpot record;
  const ChunkField& first = context.rows.first[context.recordRow];
  const FindRecordResult result = findRecord(chunk, context, offset, &record);
  if (result == kRecordUnreadable) return;
  putHeadDetail(out, context);
  putChunkText(out, " ");
  putChunkText(out, first.record);
  if (result == kRecordCounting) {
    putChunkText(out, "s counted so far: ");
    putChunkNumber(out, viewer.fieldReader.index.frontierNumber);
    return;
  }
  putChunkText(out, " ");
  putChunkNumber(out, record.number);
  if (record.count >= 0) {
    putChunkText(out, " of ");
    putChunkNumber(out, record.count);
  }
  FieldHit hit;
  const FieldsWalked walked = walkRecord(context, record.start, offset, &hit);
  if (walked.failed || !walked.hit) return;
  FieldHit rest;
  const bool cut = walked.cut || walkRecord(context, record.start, -1, &rest).cut;
  // The record's index in parentheses, where the field is another.
  int64_t key = 0;
  if (hit.row != &first && first.type == kFieldVx &&
      fieldNumber(context, kFieldVx, record.start, &key)) {
    putChunkText(out, " (");
    putChunkText(out, first.refersTo ? first.refersTo : first.name);
    putChunkText(out, " ");
    putChunkNumber(out, key);
    putChunkText(out, ")");
  }
  putChunkText(out, hit.row->name[0] || hit.component >= 0 || hit.repeatIndex >= 0 ? ": " : " ");
  putField(out, context, hit, cut);
}

}  // namespace

void formatFieldLine(int64_t offset, char* text, int capacity) {
  ChunkText out{text, capacity, 0};
  text[0] = '\0';
  const Chunk* found;
  if (!chunkAt(offset, &found)) return;
  const Chunk& chunk = *found;
  putChunkBytes(&out, chunk.id, chunk.idLength);
  const int idLength = out.length;
  if (offset < chunk.dataStart) {
    putOuterField(&out, chunk, kFieldInHeader, chunk.header, offset);
  } else if (offset >= chunk.dataEnd) {
    putOuterField(&out, chunk, kFieldInTrailer, chunk.dataEnd, offset);
  } else {
    FieldContext context;
    if (readHead(chunk, &context) && offset < context.limit) {
      FieldHit hit;
      if (offset < context.recordsStart) {
        const FieldsWalked walked =
            walkFields(context, 0, context.recordRow, chunk.dataStart, offset, &hit);
        if (walked.hit) {
          putChunkText(&out, " ");
          putField(&out, context, hit, false);
        }
      } else if (context.recordRow < context.rows.count) {
        putRecordField(&out, chunk, context, offset);
      }
    }
  }
  // No field there: no line, rather than an ID alone.
  if (out.length == idLength) text[0] = '\0';
}

int64_t nextRecordTarget(int64_t offset) {
  const Chunk* chunk;
  FieldContext context;
  if (!chunkAt(offset, &chunk) || !readHead(*chunk, &context) ||
      context.recordRow == context.rows.count || context.recordsStart >= context.limit)
    return kNoChunkTarget;
  if (offset < context.recordsStart) return context.recordsStart;
  if (offset >= context.limit) return kNoChunkTarget;
  RecordSpot record;
  if (findRecord(*chunk, context, offset, &record) != kRecordFound) return kNoChunkTarget;
  return record.end < context.limit ? record.end : kNoChunkTarget;
}

int64_t previousRecordTarget(int64_t offset) {
  const Chunk* chunk;
  FieldContext context;
  if (!chunkAt(offset, &chunk) || !readHead(*chunk, &context) ||
      context.recordRow == context.rows.count || offset < context.recordsStart ||
      context.recordsStart >= context.limit)
    return kNoChunkTarget;
  // From a pad byte or a trailer, the last record.
  const int64_t target = std::min(offset, context.limit - 1);
  RecordSpot record;
  if (findRecord(*chunk, context, target, &record) != kRecordFound) return kNoChunkTarget;
  if (offset > record.start) return record.start;
  return record.previous >= 0 ? record.previous : kNoChunkTarget;
}
