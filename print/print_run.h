// A print once its dialog is confirmed: the output opened, the range read
// from the viewed file in whole pages and written as dump lines.
#pragma once

// Writes the dump the print dialog asked for into its output file.
void printDump();
