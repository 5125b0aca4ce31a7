// How a file name's bytes are read. Nobody can tell which encoding the host
// hands over, so one rule serves every name the module opens or compares.
#pragma once

// Bytes of a name or a path the module keeps, its terminator included.
constexpr int kNameLength = 256;

// True when the name is valid UTF-8 and holds at least one byte above 127.
// Such a name is read as UTF-8; any other is read in the system's own narrow
// encoding. Accented names in a Western ANSI code page are almost never valid
// UTF-8, and plain ASCII reads the same either way, so both kinds keep working.
bool readsAsUtf8(const char* name);

#if defined(_WIN32)
// Reads the name for the system's wide calls: as UTF-8 when readsAsUtf8, else
// in `codePage`, where a byte sequence the code page does not hold fails
// rather than becoming its placeholder character, another file's name.
// `other` gets the name's second reading, the code page's, when it has one
// that differs, and is empty otherwise. False when the name does not read or
// a reading would not fit in `length` units with its terminator.
bool readWideName(const char* name, unsigned codePage, wchar_t* wide, wchar_t* other, int length);

// True when the last part of the path names a device, such as CON, PRN, AUX,
// NUL, COM1 to COM9 and LPT1 to LPT9 (with the digits ¹ ² ³ too), in any case
// and followed by any extension, dots or spaces; and for every name in the
// device namespace (\\.\). Opening one may already act on the device.
bool namesDevice(const wchar_t* name);

// True when a colon follows the drive part: the name of an alternate data
// stream of another file, as "render 12:30.txt" names a stream of "render 12".
bool namesAlternateStream(const wchar_t* name);

// The name for opening, read in the ANSI code page. False, so that the name
// is refused, when it does not read, names a device, or reads two ways and a
// file exists under the reading not chosen: which one the user meant cannot
// be told then. `length` is at most kNameLength.
bool toWideName(const char* name, wchar_t* wide, int length);
#endif
