// What the viewer knows and shows of the file it views: its size and date,
// taken afresh from the open handle before each action, and its read failures.
#pragma once

#include "state/viewed_file.h"

constexpr char kCouldNotRead[] = "Couldn't read";
// Shown when the viewer took up the file that was saved under the shown name.
constexpr char kFollowedSavedFile[] = "File was saved over; showing the new one";

// Makes the file just opened the one viewed, at offset 0, its facts shown.
void startViewing(int descriptor, const FileFacts& facts);

// Closes the viewed file, when one is open.
void stopViewing();

// Takes the size and date of the open file anew from its handle, or opens
// the shown name again when it names another file now. When anything
// changed, the Size and Date displays, the slider and the position follow
// and the result is true; the page is the caller's to draw.
bool remeasureFile();

// Whether the open file is no more as last measured: another size or date,
// or its name names another file now. Changes nothing.
bool fileChangedSinceMeasured();

// The error box with the text and the viewed file's name as its second line.
void reportReadFailure(const char* text);
