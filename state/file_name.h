// How a file name's bytes are read. Nobody can tell which encoding the host
// hands over, so one rule serves every name the module opens or compares.
#pragma once

// True when the name is valid UTF-8 and holds at least one byte above 127.
// Such a name is read as UTF-8; any other is read in the system's own narrow
// encoding. Accented names in a Western ANSI code page are almost never valid
// UTF-8, and plain ASCII reads the same either way, so both kinds keep working.
bool readsAsUtf8(const char* name);

#if defined(_WIN32)
// The name for the system's wide calls: from UTF-8 when readsAsUtf8, else from
// the ANSI code page. False when it cannot be converted or would not fit in
// `length` units with its terminator.
bool toWideName(const char* name, wchar_t* wide, int length);
#endif
