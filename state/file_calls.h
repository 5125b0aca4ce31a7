// The system calls the module makes on the viewed file and on the print's
// output, each reached through one table, as SQLite's os_unix.c reaches its
// own. Every entry has a name,
// the call in use and the platform's own, so a test can put a stand-in that
// fails on demand in place of any one of them, on every platform alike.
#pragma once

#include <cstdint>
#include <ctime>

// Which file of the system it is, whatever name reaches it: device and
// inode, or on Windows the volume and the file index.
struct FileIdentity {
  uint64_t volume;
  uint64_t index;
};

inline bool sameFileIdentity(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.index == b.index;
}

struct FileFacts {
  int64_t size;
  time_t modified;
  bool regular;      // a plain file, not a folder, device, FIFO or socket
  bool blockDevice;  // a disk or a part of one: writing it overwrites what it holds
  FileIdentity identity;
  // When the file's bytes or status last changed, in the finest unit the
  // system keeps. Nobody can set it back, so a file rewritten in place with
  // its old size and time (cp -p, rsync -t) still tells it changed.
  int64_t changed;
};

// The calls, in one form on every platform, on the descriptor of an open file.
// "open": a descriptor for the name, or -1 when it failed. It never waits on
// another party (a FIFO with no writer, or no reader, is refused at once).
// What is read is shared with every other program, which may go on writing,
// replacing or deleting it; what is written is created when missing, is
// opened on Windows in text mode, and is never emptied by the open itself.
enum OpenAccess { kOpenToRead, kOpenToWrite, kOpenToAppend };
using OpenCall = int (*)(const char* name, OpenAccess access);
// "close": 0, or -1 when a write the system held back was lost.
using CloseCall = int (*)(int descriptor);
// "read": bytes read into buffer, 0 at the end of the file, -1 when it failed.
using ReadCall = int64_t (*)(int descriptor, void* buffer, int64_t count);
// "seek": to offset from the start; the new offset, or -1 when it failed.
using SeekCall = int64_t (*)(int descriptor, int64_t offset);
// "stat": the file's facts from its handle; false when they could not be read.
using StatCall = bool (*)(int descriptor, FileFacts* facts);
// "truncate": cuts the file to size bytes; false when that failed.
using TruncateCall = bool (*)(int descriptor, int64_t size);
// "write": bytes written from buffer, or -1 with errno saying why.
using WriteCall = int64_t (*)(int descriptor, const void* buffer, int64_t count);
#if !defined(_WIN32)
// "wait": until the descriptor takes bytes again; 1 when it does, 0 when
// milliseconds passed first, -1 when it failed. Only outputs that are not
// plain files ask to wait, and Windows writes to no other kind.
using WaitCall = int (*)(int descriptor, int milliseconds);
#endif

// "identify": the identity of the regular file the name names now, following
// symbolic links; false when it names none, or something else.
using IdentifyCall = bool (*)(const char* name, FileIdentity* identity);

// Any of them, as the table holds it.
using FileCall = void (*)();

// Puts replacement in place of the named call, or the platform's own call
// back when replacement is null. False for a name the table does not hold.
bool setFileCall(const char* name, FileCall replacement);
// The call now in place under that name, or null for an unknown name.
FileCall getFileCall(const char* name);

template <typename Call>
FileCall asFileCall(Call call) {
  return reinterpret_cast<FileCall>(call);
}

// The calls now in place, for the module's own use.
OpenCall openCall();
CloseCall closeCall();
ReadCall readCall();
SeekCall seekCall();
StatCall statCall();
TruncateCall truncateCall();
WriteCall writeCall();
#if !defined(_WIN32)
WaitCall waitCall();
#endif
IdentifyCall identifyCall();

// What one read of a file gave: count bytes, fewer than asked for only at
// the end of the file or where the file could not be read.
struct FileRead {
  int64_t count;
  bool failed;
};

// Reads from offset until count bytes, the end of the file or a failure. A
// read a signal broke off is tried again, and a short one goes on for the rest.
FileRead readFileAt(int descriptor, int64_t offset, void* buffer, int64_t count);
