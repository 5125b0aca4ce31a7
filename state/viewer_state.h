// The one record that holds everything the viewer knows. It lives as long as
// the module is loaded, so the choices of one activation start the next.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "host/files.h"
#include "host/messages.h"
#include "host/panel.h"
#include "host/raster.h"
#include "state/chunk_records.h"
#include "state/field_records.h"
#include "state/file_calls.h"
#include "state/file_name.h"

enum DataType { kByte = 0, kWord = 1, kLong = 2, kFloat = 3, kDouble = 4 };
enum ByteOrder { kIntel = 0, kMotorola = 1 };
enum SearchMode { kSearchText = 0, kSearchTextHex = 1, kSearchCurrent = 2 };
enum JumpMode { kJumpAbsolute = 0, kJumpForward = 1, kJumpBackward = 2 };
// After the two dump ranges: the chunk at the position (a dump too), and the
// two listings, which carry no comment line and no columns.
enum PrintRange {
  kPrintPage = 0,
  kPrintFile = 1,
  kPrintChunk = 2,
  kPrintChunkTree = 3,
  kPrintSearchHits = 4
};
enum PrintMode { kPrintWrite = 0, kPrintAppend = 1 };
enum PrintFields { kPrintPosition = 1, kPrintBuffer = 2, kPrintPrintable = 4 };
enum DisplayFormat {
  kFormatHex = 0,
  kFormatWord = 1,
  kFormatLong = 2,
  kFormatFloat = 3,
  kFormatDouble = 4,
  kFormatUnsignedWord = 5,
  kFormatUnsignedLong = 6
};

constexpr int kRowsPerPage = 32;
constexpr int kMaxColumns = 16;
constexpr int kMaxPageSize = kMaxColumns * kRowsPerPage;
constexpr int kScrollSteps = 1000;  // the scroll slider's range is 0 to this
constexpr int kPatternLength = 64;
constexpr int kLineLength = 64;
// The print reads whole pages at a time, as many as fit in this many bytes.
constexpr int kPrintChunkSize = 65536;
constexpr int kPrintBlockSize = 65536;

// The offsets column holds ten digits, so no larger file can be shown.
constexpr int64_t kLargestViewableFile = 9999999999;

// Bytes per element, indexed by DisplayFormat; the first five serve DataType too.
constexpr int ElementSizeTable[7] = {1, 2, 4, 4, 8, 2, 4};

struct ViewerState {
  // File and names
  char fileName[kNameLength];
  char requestName[kNameLength];
  char requestPath[kNameLength];
  int fileDescriptor;  // of the viewed file, -1 when none is open
  int64_t fileSize;
  time_t fileModified;
  FileIdentity fileIdentity;  // of the open file, to tell when its name names another
  int64_t fileChanged;        // FileFacts::changed of the open file
  int64_t unreadablePage;     // where the page last failed to be read, or -1

  // Paging
  int64_t position;
  // Where the values lines and the field line read: a byte of the page, its
  // first after every open and every move of the page by a specified action.
  int64_t readingPoint;
  int columns;
  int pageSize;
  int sliderDragging;

  // Interpretation
  int dataType;
  int unsignedInts;
  int byteOrder;
  int hostByteOrder;

  // Search
  int searchMode;
  unsigned char searchPattern[kPatternLength];
  unsigned char scanWindow[1 << 18];  // big reads keep the scan near memory speed

  // Print settings
  int printRange;
  int printMode;
  int printFields;
  char comment[kNameLength];
  char outputPath[kNameLength];
  // What a listing keeps: the chunk IDs a tree lists, or how many hits; empty for all.
  char printOnly[kNameLength];

  // Buffers
  unsigned char pageBuffer[kMaxPageSize + kMaxColumns];  // slack: rows are read 16 at a time
  // The file's bytes the page buffer holds after a draw, in file order.
  int64_t pageBytesStart;
  int64_t pageBytesHeld;
  char valueLine[kLineLength];
  char textLine[17];
  // The print's own buffers: bytes of the viewed file, and the output lines
  // made from them, handed to the stream in big writes instead of per field.
  unsigned char printChunk[kPrintChunkSize + kMaxColumns];  // slack: rows are read 16 at a time
  char printBlock[kPrintBlockSize];

  // Chunks: the path last looked up and the checkpoints of one wide level
  ChunkReader chunkReader;
  // Fields: the record starts of one chunk of variable-length records
  FieldReader fieldReader;

  // Host services and handles, renewed at every activation
  LWPanelFuncs* panelFuncs;
  LWRasterFuncs* rasterFuncs;
  LWMessageFuncs* messageFuncs;
  LWFileReqFunc* fileRequest;
  LWPanel* panel;
  LWRaster* glyphRasters[3];
  LWRaster* iconRaster;
  LWRaster* markRaster;  // the reading point's cells, made when first shown
  LWValue intValue;
  LWValue stringValue;
  LWPanControlDesc controlDesc;
  // One activation at a time; callbacks act only while its panel is open,
  // and one at a time.
  int activationRunning;
  int panelOpen;
  int eventRunning;
  LWControl* redrawAsked;  // the canvas whose redraw the running event asked for

  // Controls
  LWControl* dumpCanvas;
  LWControl* fileNameField;
  LWControl* dateInfo;
  LWControl* sizeInfo;
  LWControl* typePopup;
  LWControl* unsignedToggle;
  LWControl* byteOrderPopup;
  LWControl* columnsSlider;
  LWControl* jumpField;
  LWControl* jumpModePopup;
  LWControl* searchField;
  LWControl* searchModePopup;
  LWControl* searchButton;
  LWControl* modInfo;
  LWControl* scrollSlider;
  LWControl* iconCanvas;
  LWControl* newButton;
  LWControl* infoRow;  // below the seventeen: the chunk line and the values at the position
};

extern ViewerState viewer;

// Gives every field the value it holds when the module is loaded.
void setValuesAtLoad(ViewerState* state);

extern const char* const typeItems[];
extern const char* const byteOrderItems[];
extern const char* const jumpModeItems[];
extern const char* const searchModeItems[];

// Word and Long read as unsigned when the toggle is on; the other types ignore it.
inline int displayFormat(int dataType, int unsignedInts) {
  return unsignedInts && (dataType == kWord || dataType == kLong) ? dataType + 4 : dataType;
}

inline int currentDisplayFormat() { return displayFormat(viewer.dataType, viewer.unsignedInts); }

inline bool viewingFile() { return viewer.fileDescriptor >= 0; }

// The bytes the page, the search and the print take the file to hold. A file
// that grew past the largest viewable size while viewed is viewed up to it,
// so that no offset ever loses a digit.
inline int64_t viewedExtent() {
  return viewer.fileSize < kLargestViewableFile ? viewer.fileSize : kLargestViewableFile;
}

// Values are reversed per element when the file's order is not the host's.
inline bool rowsNeedSwap() { return viewer.byteOrder != viewer.hostByteOrder; }
