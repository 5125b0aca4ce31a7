// The "Print to File" dialog over the print settings.
#pragma once

// Non-zero when the user confirmed; 0 when cancelled or no panel could be made.
int runPrintDialog();
