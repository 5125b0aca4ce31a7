// The viewed file's time of last change, and its text in the date display.
#pragma once

#include <ctime>

#if defined(_WIN32)
// The time of last change of the file open on the descriptor, in seconds
// since 1970 in UTC (negative before), from the system's own file time: the C
// runtime's file status gives the present for times before 1970 or after 3000.
// False when the system gives no time.
bool readModifiedTime(int descriptor, time_t* modified);
// A file time of the system, 100-nanosecond ticks since 1601 in two halves,
// in seconds since 1970.
time_t secondsOfFileTime(unsigned long high, unsigned long low);
#endif

// "%d %b %y %X" in local time, with English month names and a 24-hour time
// whatever the process locale. Every time gives this or, when it has no
// local calendar form on this system, an empty text.
void formatFileDate(time_t modified, char* out, int outLength);
