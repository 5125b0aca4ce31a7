// Whether a path names a file that is already open, however it is spelled.
#pragma once

#include <cstdio>

// True when path exists and is the very file open in `file`: the same file
// on the same device, whether reached by a relative or absolute name, a
// symbolic link or a hard link.
bool namesOpenFile(const char* path, FILE* file);
