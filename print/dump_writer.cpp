#include "print/dump_writer.h"

void printDump() {}
void writeDumpLines(FILE*, int, int64_t, int) {}
