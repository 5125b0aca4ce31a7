#include "chunks/field_reader.h"

#include <algorithm>

#include "chunks/chunk_locate.h"
#include "chunks/chunk_text.h"
#include "chunks/field_walk.h"
#include "state/viewer_state.h"

namespace {

// One record: where it starts and ends, its number, and the record before it.
struct RecordSpot {
  int64_t number;
  int64_t start;
  int64_t end;
  int64_t previous;  // -1 for none
  int64_t count;     // records in the chunk, -1 where they differ in length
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

// The record after the frontier was walked: its end becomes the frontier,
// and a checkpoint when its number is a multiple of the stride.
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

// The record holding target, which lies in [recordsStart, limit). Records of
// one size are counted; others are walked from the nearest checkpoint, or
// from the frontier, which goes on at most kFieldWalkBudget bytes a call.
FindRecordResult findRecord(const Chunk& chunk, const FieldContext& context, int64_t target,
                            RecordSpot* spot) {
  if (const int64_t size = context.fixedRecordSize) {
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
  // From before the target, so that a record starting there has the one before it.
  const int64_t before = std::max(context.recordsStart, target - 1);
  int64_t at, number, previous;
  if (!index.complete && index.frontier <= before) {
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
  const int64_t walkStart = at;
  while (at < context.limit) {
    if (at - walkStart >= kFieldWalkBudget) return kRecordCounting;
    FieldHit ignored;
    const FieldsWalked walked = walkRecord(context, at, -1, &ignored);
    if (walked.failed) return kRecordUnreadable;
    if (at == index.frontier && !index.complete) extendFieldIndex(walked.end, context.limit);
    if (target < walked.end) {
      // Not counted even where the walk knows: a place reads the same whatever came before.
      *spot = RecordSpot{number, at, walked.end, previous, -1};
      return kRecordFound;
    }
    previous = at;
    at = walked.end;
    ++number;
  }
  return kRecordUnreadable;
}

const Chunk* chunkAt(int64_t offset) {
  ChunkSpot spot;
  // A lookup that ran out of headers has not found the chunk yet.
  if (!locateChunks(offset, &spot) || spot.depth == 0 || spot.walkUnfinished) return nullptr;
  return &innermostChunk(spot);
}

// The chunk holding offset, read up to its records; null where it has none.
const Chunk* chunkWithRecords(int64_t offset, FieldContext* context) {
  const Chunk* chunk = chunkAt(offset);
  if (!chunk || !readFieldHead(*chunk, context) || context->recordRow == context->rows.count ||
      context->recordsStart >= context->limit)
    return nullptr;
  return chunk;
}

void putFieldLabel(ChunkText* out, const FieldContext& context, const FieldHit& hit) {
  static const char* const vectorNames[] = {"x", "y", "z"};
  static const char* const colourNames[] = {"r", "g", "b"};
  const ChunkField& row = *hit.row;
  if (row.repeat == kFieldPerDimension && context.typeAt >= 0) {
    const unsigned char* type = fieldBytes(context.typeAt, 4, context.limit);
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

// "label = value", or "label ! problem" where the field's bytes are not all
// there; a nameless record's only field is "= value".
void putField(ChunkText* out, const FieldContext& context, const FieldHit& hit, bool recordCut) {
  const int before = out->length;
  putFieldLabel(out, context, hit);
  const bool whole = hit.start + hit.size <= context.limit;
  const bool text = hit.row->type == kFieldS0 || hit.row->type == kFieldZ0;
  if (whole || text) {
    putChunkText(out, out->length > before ? " = " : "= ");
    putFieldValue(out, context, hit);
  }
  if (recordCut || !whole) {
    const bool inRecord =
        context.recordRow < context.rows.count && hit.row >= context.rows.first + context.recordRow;
    putChunkText(out, inRecord ? " ! record cut short by the end of the "
                               : " ! cut short by the end of the ");
    putChunkText(out, context.limitName);
  }
}

// The head's type and name before a record: " FACE", " TXUV \"UVMap\"".
void putHeadDetail(ChunkText* out, const FieldContext& context) {
  if (context.typeAt >= 0) {
    if (const unsigned char* type = fieldBytes(context.typeAt, 4, context.limit)) {
      putChunkText(out, " ");
      putChunkBytes(out, type, 4);
    }
  }
  if (context.nameAt >= 0) {
    putChunkText(out, " ");
    putQuotedText(out, context.nameAt, context.recordsStart, kChunkDetailLength);
  }
}

void putRecordField(ChunkText* out, const Chunk& chunk, const FieldContext& context,
                    int64_t offset) {
  const ChunkField& first = context.rows.first[context.recordRow];
  RecordSpot record;
  const FindRecordResult result = findRecord(chunk, context, offset, &record);
  if (result == kRecordUnreadable) return;
  putHeadDetail(out, context);
  putChunkText(out, " ");
  putChunkText(out, first.record);
  if (result == kRecordCounting) {
    // Told, and gone on with at the next call.
    putChunkText(out, "s counted so far: ");
    return putChunkNumber(out, viewer.fieldReader.index.frontierNumber);
  }
  putChunkText(out, " ");
  putChunkNumber(out, record.number);
  if (record.count >= 0) {
    putChunkText(out, " of ");
    putChunkNumber(out, record.count);
  }
  FieldHit hit;
  const FieldsWalked walked = walkRecord(context, record.start, offset, &hit);
  if (!walked.hit) return;
  FieldHit ignored;
  const bool cut = walked.cut || walkRecord(context, record.start, -1, &ignored).cut;
  // The record's index, where the field is another.
  int64_t key = 0;
  if (hit.row != &first && first.type == kFieldVx &&
      fieldNumber(context, kFieldVx, record.start, &key)) {
    putChunkText(out, " (");
    putChunkText(out, first.refersTo ? first.refersTo : first.name);
    putChunkText(out, " ");
    putChunkNumber(out, key);
    putChunkText(out, ")");
  }
  const bool labelled = hit.row->name[0] || hit.component >= 0 || hit.repeatIndex >= 0;
  putChunkText(out, labelled ? ": " : " ");
  putField(out, context, hit, cut);
}

void putPartField(ChunkText* out, const Chunk& chunk, int part, int64_t start, int64_t offset) {
  FieldContext context;
  outerFieldContext(chunk, part, &context);
  FieldHit hit;
  if (!walkFields(context, 0, context.rows.count, start, offset, &hit).hit) return;
  putChunkText(out, " ");
  putField(out, context, hit, false);
}

}  // namespace

void formatFieldLine(int64_t offset, char* text, int capacity) {
  ChunkText out{text, capacity, 0};
  text[0] = '\0';
  const Chunk* found = chunkAt(offset);
  if (!found) return;
  const Chunk& chunk = *found;
  putChunkBytes(&out, chunk.id, chunk.idLength);
  const int idLength = out.length;
  FieldContext context;
  if (offset < chunk.dataStart) {
    putPartField(&out, chunk, kFieldInHeader, chunk.header, offset);
  } else if (offset >= chunk.dataEnd) {
    putPartField(&out, chunk, kFieldInTrailer, chunk.dataEnd, offset);
  } else if (readFieldHead(chunk, &context) && offset < context.limit) {
    FieldHit hit;
    if (offset < context.recordsStart) {
      if (walkFields(context, 0, context.recordRow, chunk.dataStart, offset, &hit).hit) {
        putChunkText(&out, " ");
        putField(&out, context, hit, false);
      }
    } else if (context.recordRow < context.rows.count) {
      putRecordField(&out, chunk, context, offset);
    }
  }
  // No field there: no line, rather than an ID alone.
  if (out.length == idLength) text[0] = '\0';
}

int64_t nextRecordTarget(int64_t offset) {
  FieldContext context;
  const Chunk* chunk = chunkWithRecords(offset, &context);
  if (!chunk || offset >= context.limit) return kNoChunkTarget;
  if (offset < context.recordsStart) return context.recordsStart;
  RecordSpot record;
  if (findRecord(*chunk, context, offset, &record) != kRecordFound) return kNoChunkTarget;
  return record.end < context.limit ? record.end : kNoChunkTarget;
}

int64_t previousRecordTarget(int64_t offset) {
  FieldContext context;
  const Chunk* chunk = chunkWithRecords(offset, &context);
  if (!chunk || offset < context.recordsStart) return kNoChunkTarget;
  // From a pad byte or a trailer, the last record.
  const int64_t target = std::min(offset, context.limit - 1);
  RecordSpot record;
  if (findRecord(*chunk, context, target, &record) != kRecordFound) return kNoChunkTarget;
  if (offset > record.start) return record.start;
  return record.previous >= 0 ? record.previous : kNoChunkTarget;
}
