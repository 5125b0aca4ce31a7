// Standard output as the commands write it: through the descriptor (or
// handle) the command was given, never by opening it again by a name, so
// that a socket, a file or a pipe all get the same bytes.
#pragma once

#include <string>

namespace cli {

// False, having said so, when the command was started with standard output
// closed: nothing could be written, and the name of the first file opened
// would be taken for it.
bool requireStandardOutput();

// What became of the text for standard output.
enum class OutputEnd { Written, ReaderGone, Failed, ViewedFile };

// The status a shell gives a command stopped by a closed pipe: a reader that
// stops early (head) is no failure to report, as for any command-line tool.
constexpr int kClosedOutputStatus = 128 + 13;

// Flushes what was printed; Failed, having said why, when standard output
// did not take it, and ReaderGone when its reader has gone.
OutputEnd finishTextOutput();

// Starts copying what the print writes into a file of the command's own to
// standard output as it comes; gives the name to type into the print
// dialog, or "" when none could be made. The file holds no more than the
// copy has yet to take, and nothing of it is left behind, even when the
// command is stopped.
std::string startOutputRelay(const std::string& viewedFile);

// After the print: waits until everything printed has been copied. When
// standard output stopped taking it (or is the viewed file, and so takes
// nothing), the print's further writes fail and end it.
OutputEnd finishOutputRelay();

// The message for an end that is not Written, or "" for one that needs none.
std::string relayEndMessage(OutputEnd end);

}  // namespace cli
