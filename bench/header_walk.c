/* The limit bench/run holds `hexlume chunks` to: the plainest walk of an
 * IFF file's chunk headers, read through one 64 KiB window, one line a chunk
 * (offset, ID, size) as the tree gives them. FORM, LIST, CAT and PROP are
 * entered after their 4-byte type; every other chunk's data is skipped.
 *
 *   header_walk FILE
 */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define WINDOW (64 * 1024)
#define DEEPEST 16

static unsigned char window[WINDOW];
static int64_t windowStart = -1, windowLength = 0;

/* The bytes at offset, from the window, which is read anew where it does not hold them. */
static const unsigned char* bytesAt(int file, int64_t offset, int count) {
  if (windowStart < 0 || offset < windowStart || offset + count > windowStart + windowLength) {
    ssize_t got = pread(file, window, WINDOW, offset);
    windowStart = offset;
    windowLength = got < 0 ? 0 : got;
    if (windowLength < count) return NULL;
  }
  return window + (offset - windowStart);
}

static int holdsChunks(const unsigned char* id) {
  return !memcmp(id, "FORM", 4) || !memcmp(id, "LIST", 4) || !memcmp(id, "CAT ", 4) ||
         !memcmp(id, "PROP", 4);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: header_walk FILE\n");
    return 2;
  }
  int file = open(argv[1], O_RDONLY);
  if (file < 0) {
    perror(argv[1]);
    return 2;
  }
  int64_t ends[DEEPEST];
  int depth = 0;
  ends[0] = lseek(file, 0, SEEK_END);
  int64_t at = 0;
  for (;;) {
    while (depth > 0 && at + 8 > ends[depth]) at = ends[depth--];
    if (at + 8 > ends[0]) break;
    const unsigned char* header = bytesAt(file, at, 8);
    if (!header) break;
    unsigned char id[4];
    memcpy(id, header, 4);
    uint32_t size = (uint32_t)header[4] << 24 | (uint32_t)header[5] << 16 |
                    (uint32_t)header[6] << 8 | header[7];
    printf("%*s%lld %.4s %u\n", 2 * depth, "", (long long)at, (const char*)id, size);
    int64_t end = at + 8 + size + (size & 1);
    if (holdsChunks(id) && depth + 1 < DEEPEST && size >= 4) {
      ends[++depth] = end;
      at += 12;
    } else {
      at = end;
    }
  }
  close(file);
  return 0;
}
