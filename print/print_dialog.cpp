#include "print/print_dialog.h"

int runPrintDialog() { return 0; }
