// The two listings the print writes beside the dump: the chunk tree and the
// search's hits. Each goes through the print's output with all its guards,
// one line a chunk or a hit, without the dump's comment line.
#pragma once

// Shown after a tree that lists a chunk with a problem.
constexpr char kChunksWithProblems[] = "Chunks with problems listed";

// The chunk tree of the viewed file, depth first; with printOnly, just the
// chunks of those IDs, each under the chunks that hold it.
void printChunkTree();

// The offset of every hit of searchPattern after the position, as the search
// would step through them; with a number in printOnly, at most that many.
void printSearchHits(int patternLength);
