#include "sim/cli/print_request.h"

#include "sim/cli/message_output.h"
#include "sim/cli/standard_output.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cli {

static const char* const kDialogLabels[] = {"File",   "Range",     "Mode",    "Position",
                                            "Buffer", "Printable", "Comment", "Only"};

static bool isPrintDialog(sim::Panel& dialog) {
  for (const char* label : kDialogLabels)
    if (!sim::findControlByLabel(dialog, label)) return false;
  return true;
}

static void fillPrintDialog(sim::Panel& dialog, const PrintChoices& choices,
                            const std::string& output) {
  auto control = [&dialog](const char* label) { return sim::findControlByLabel(dialog, label); };
  sim::setText(*control("File"), output);
  sim::setValue(*control("Range"), choices.range);
  sim::setValue(*control("Mode"), choices.mode);
  sim::setValue(*control("Position"), choices.fields & 1);
  sim::setValue(*control("Buffer"), (choices.fields >> 1) & 1);
  sim::setValue(*control("Printable"), (choices.fields >> 2) & 1);
  if (choices.comment) sim::setText(*control("Comment"), *choices.comment);
  sim::setText(*control("Only"), choices.only);
}

#if defined(_WIN32)

// Windows has no name that opens standard output again as it is.
static std::string directOutputName() { return ""; }
static void followDirectOutput() {}

#else

constexpr const char* kStandardOutputName = "/dev/fd/1";

// Where standard output can be opened again by name and written as the
// print writes any file, nothing needs copying: a device, or a regular
// file whose next byte goes at its end, after a whole line. The print then
// appends, as standard output would have gone on. Pipes, sockets and a file
// with more after the offset go through the copy.
static std::string directOutputName() {
  struct stat output;
  if (fstat(STDOUT_FILENO, &output) != 0) return "";
  if (S_ISCHR(output.st_mode)) return kStandardOutputName;
  if (!S_ISREG(output.st_mode)) return "";
  const bool appending = (fcntl(STDOUT_FILENO, F_GETFL) & O_APPEND) != 0;
  if (!appending && lseek(STDOUT_FILENO, 0, SEEK_CUR) != output.st_size) return "";
  char last = '\n';
  if (output.st_size > 0 && pread(STDOUT_FILENO, &last, 1, output.st_size - 1) != 1) return "";
  return last == '\n' ? kStandardOutputName : "";
}

// What follows on standard output goes after what the print added.
static void followDirectOutput() { lseek(STDOUT_FILENO, 0, SEEK_END); }

#endif

// The viewer's boxes about an output named by the command name standard
// output, which the user knows by no name.
static std::optional<int> standardOutputFailure(std::vector<sim::Message>& messages,
                                                const std::string& output) {
  std::optional<int> status;
  for (auto message = messages.begin(); message != messages.end();) {
    if (message->secondLine != output) {
      ++message;
      continue;
    }
    writeMessage(message->text == "Couldn't write" ? "hexlume: cannot write to standard output"
                                                   : relayEndMessage(OutputEnd::ViewedFile));
    status = 1;
    message = messages.erase(message);
  }
  return status;
}

PrintOutcome printThroughDialog(Viewer& viewer, const PrintChoices& choices,
                                const std::string& viewedFile) {
  PrintOutcome outcome;
  const bool toStandardOutput = choices.output == "-";
  std::string output = choices.output;
  PrintChoices asked = choices;
  bool relayed = false;
  if (toStandardOutput) {
    std::fflush(stdout);
    output = directOutputName();
    asked.mode = output.empty() ? 0 : 1;
    relayed = output.empty();
    if (relayed) output = startOutputRelay(viewedFile);
    if (output.empty()) {
      writeMessage("hexlume: cannot write to standard output");
      outcome.endStatus = 1;
      return outcome;
    }
  }
  bool dialogFilled = false;
  sim::queueDriver(sim::currentHost(), [&](sim::Panel& dialog) {
    if (!isPrintDialog(dialog)) return 0;
    fillPrintDialog(dialog, asked, output);
    dialogFilled = true;
    return 1;
  });
  pressKey(viewer, 'p');
  sim::currentHost().drivers.clear();
  const OutputEnd end = relayed ? finishOutputRelay() : OutputEnd::Written;
  outcome.messages = takeNewMessages();
  if (end != OutputEnd::Written) {
    // The print's own failure to write follows from this one, and names the
    // command's file, which the user never gave.
    const std::string message = relayEndMessage(end);
    if (!message.empty()) writeMessage(message);
    outcome.endStatus = end == OutputEnd::ReaderGone ? kClosedOutputStatus : 1;
    outcome.messages.clear();
    return outcome;
  }
  if (toStandardOutput && !relayed) {
    followDirectOutput();
    outcome.endStatus = standardOutputFailure(outcome.messages, output);
  }
  if (!dialogFilled) {
    writeMessage("hexlume: the viewer showed no print dialog");
    outcome.endStatus = 1;
  }
  return outcome;
}

}  // namespace cli
