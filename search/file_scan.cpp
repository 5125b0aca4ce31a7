#include "search/file_scan.h"

int64_t findInFile(FILE*, int64_t, int) { return -1; }
