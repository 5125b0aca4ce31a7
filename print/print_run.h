// A print once its dialog is confirmed: the output opened, the range read
// from the viewed file in whole pages and written as dump lines, or one of
// the listings written from the walk of the chunks.
#pragma once

// Writes the dump, or the chunk tree, the print dialog asked for into its
// output file. The search's hits are printSearchHits's (listing_print.h),
// since they need the pattern the search field gives.
void printDump();
