// A print from start to end: the dialog, the output opened, the range read
// from the viewed file in whole pages and written as dump lines.
#pragma once

// Runs the print dialog and, when confirmed, writes the dump into the output file.
void printDump();
