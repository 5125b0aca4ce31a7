// hexlume: the viewer module run by the stand-in host from the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/cli/commands.h"
#include "sim/cli/message_output.h"
#include "sim/cli/printable_text.h"
#include "sim/cli/standard_input.h"
#include "sim/cli/view_keys.h"

namespace cli {

// runMain matches the first word against each name. parseArguments gets the option rules, and a
// usage or help line is printed on request or on error. The table's order is the order of the
// usage listing.
static const Command kCommands[] = {
    {"view", {{"--plugin", true}}, "hexlume view [FILE] [--plugin PATH]", viewHelp(), runView},
    {"shot",
     {{"--jump", true},
      {"--search", true},
      {"--keys", true},
      {"-o", true},
      {"--text", false},
      {"--plugin", true}},
     "hexlume shot FILE [--jump N] [--search TEXT] [--keys \"KEYS\"] [-o PANEL.png] [--text]",
     "Opens FILE, types N into the jump field and TEXT into the search field (each confirmed\n"
     "with Enter), sends KEYS, then writes the panel as a PNG (-o) and/or prints (--text) the\n"
     "32 canvas rows read back from the pixels and the lines size:, date:, mod:, slider:,\n"
     "chunk: (the chunk line), values intel: and values motorola: (the values at the position).\n"
     "\n"
     "  --jump   a number typed into the jump field (decimal, or hexadecimal after 0x)\n"
     "  --keys   space-separated: single characters, Left Right Up Down PgUp PgDn Home End,\n"
     "           or host codes such as 0x1043\n"
     "  --plugin PATH  the module file (default: hexlume.so beside this command)\n",
     runShot},
    {"dump",
     {{"--type", true},
      {"--unsigned", false},
      {"--order", true},
      {"--columns", true},
      {"--at", true},
      {"--range", true},
      {"--fields", true},
      {"--append", false},
      {"--comment", true},
      {"-o", true},
      {"--plugin", true}},
     "hexlume dump FILE [--type byte|word|long|float|double] [--unsigned]\n"
     "       [--order intel|motorola|little|big] [--columns N] [--at OFFSET]\n"
     "       [--range page|file] [--fields pos,buf,text] [--append] [--comment TEXT] [-o OUT]",
     "Prints FILE as a typed text dump through the viewer's print dialog.\n"
     "\n"
     "  --type     value type (byte)          --unsigned  words and longs unsigned\n"
     "  --order    byte order (intel)         --columns   bytes per row, 1 to 16 (16)\n"
     "             intel = little-endian, motorola = big-endian\n"
     "  --range    page or file (file; page when --at is given)\n"
     "  --at       the page's first byte (0); prints that page, so not with --range file\n"
     "  --fields   columns of each line (pos,buf,text; empty for none)\n"
     "  --append   add to OUT instead of replacing it\n"
     "  --comment  the first line (the viewer's own comment)\n"
     "  -o OUT     output file; standard output when absent or -\n"
     "  --plugin PATH  the module file (default: hexlume.so beside this command)\n",
     runDump},
    {"find",
     {{"--mode", true},
      {"--type", true},
      {"--unsigned", false},
      {"--order", true},
      {"--at", true},
      {"--all", false},
      {"--plugin", true}},
     "hexlume find FILE [--mode text|hex|current] [--type byte|word|long|float|double]\n"
     "       [--unsigned] [--order intel|motorola|little|big] [--at OFFSET] [--all] PATTERN",
     "Searches FILE forward for PATTERN with the viewer's search, starting after OFFSET (0),\n"
     "and prints the offset of the hit in decimal. Exit 0 when found, 1 when not, 2 when\n"
     "standard output does not take the offsets.\n"
     "\n"
     "  --mode  text: the characters; hex: hex pairs with /x for a literal x;\n"
     "          current: numbers of --type in --order (text)\n"
     "  --all   every hit, one offset a line, until the viewer finds no more\n"
     "  In hex mode a digit without a pair is not searched; a warning says so.\n"
     "  In current mode a number matches the stored value exactly. The dump rounds\n"
     "  floats to 5 digits (-2.0284) and doubles to 14: type the value in full, as\n"
     "  the values lines of shot and view give it (9 digits for a float, 17 for a double).\n"
     "  A PATTERN that begins with - follows --: find FILE --mode current -- -1\n"
     "  --plugin PATH  the module file (default: hexlume.so beside this command)\n",
     runFind},
    {"chunks",
     {{"--check", false}, {"--plugin", true}},
     "hexlume chunks FILE [--check]",
     "Lists the chunks of FILE (IFF and LightWave objects, RIFF, PNG, GLB), one line a chunk,\n"
     "depth first, walked with the viewer's key } and read back from its chunk line:\n"
     "two blanks a level, the header's offset, the ID, the size, then the form type or\n"
     "the name in double quotes, and after ' ! ' the chunk's problems.\n"
     "Exit 0 when FILE has chunks, 1 when it has none, 2 when it cannot be opened.\n"
     "\n"
     "  --check  exit 1 too when a chunk has a problem\n"
     "  --plugin PATH  the module file (default: hexlume.so beside this command)\n",
     runChunks},
};

// The Windows command is built without curses: it says so when view is asked
// for, but does not offer it.
static bool isOffered(const Command& command) {
#ifdef HEXLUME_NO_TERMINAL_VIEW
  // view stays in the table, so asking for it still finds runView; only the usage listing leaves
  // it out.
  return command.run != runView;
#else
  (void)command;
  return true;
#endif
}

// The general usage text. It goes to standard output when help is asked for, and to standard error
// after a mistake.
static void printUsage(FILE* stream) {
  std::fprintf(stream, "usage:\n");
  for (const Command& command : kCommands)
    if (isOffered(command)) std::fprintf(stream, "  %s\n", command.usage);
  std::fprintf(stream, "  hexlume COMMAND --help\n");
  std::fprintf(stream, "  hexlume --version\n");
  std::fprintf(stream, "Numbers in options are decimal, or hexadecimal after 0x.\n");
}

// Exit statuses: 0 after --help, the command's own status after a run, 2 for a usage error, 1 for
// a CommandFailure. Other exceptions pass through.
static int runCommand(const Command& command, const std::vector<std::string>& words) {
  try {
    // Option rules come from the table entry, so each command accepts only its own options.
    Arguments arguments = parseArguments(words, command.options);
    // --help wins over everything else: no other check or run happens.
    if (arguments.help) {
      std::printf("usage: %s\n\n%s", command.usage, command.help);
      return 0;
    }
    return command.run(arguments);
  } catch (const UsageError& error) {
    // Goes through writeMessage so that a Windows console shows the text's characters; the usage
    // line follows it.
    writeMessage("hexlume " + std::string(command.name) + ": " + printableText(error.what()));
    std::fprintf(stderr, "usage: %s\n", command.usage);
    return 2;
  } catch (const CommandFailure& failure) {
    // The usage line is not repeated here, since the command line itself was valid.
    std::fprintf(stderr, "hexlume %s: %s\n", command.name, printableText(failure.what()).c_str());
    return 1;
  }
}

static int runMain(int argc, char** argv) {
  // A bare "hexlume" is a usage error, with status 2.
  if (argc < 2) {
    std::fprintf(stderr, "hexlume: no command given\n");
    printUsage(stderr);
    return 2;
  }
  std::string name = argv[1];
  // Three spellings of help print to standard output and exit 0.
  if (name == "--help" || name == "-h" || name == "help") {
    std::printf("Hexlume, the file viewer, run in its stand-in host.\n\n");
    printUsage(stdout);
    return 0;
  }
  if (name == "--version") {
    // Prints the version from the HEXLUME_VERSION macro.
    std::printf("hexlume %s\n", HEXLUME_VERSION);
    return 0;
  }
  // The program name and the command name are stripped; the command sees only the words after
  // them.
  for (const Command& command : kCommands)
    if (name == command.name)
      return runCommand(command, std::vector<std::string>(argv + 2, argv + argc));
  // Unknown names go through printableText before they are echoed.
  std::fprintf(stderr, "hexlume: unknown command '%s'\n", printableText(name).c_str());
  printUsage(stderr);
  return 2;
}

}  // namespace cli

#if defined(_WIN32)
#include <windows.h>

// Windows hands the arguments over in UTF-16, so names in any language
// arrive whole; the module is handed them in UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) {
    // With a length of -1 the first call measures the text, terminating null included. The string
    // is sized one less, and the second call fills it.
    int length = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), length, nullptr, nullptr);
    words.push_back(word);
  }
  // The pointers point into words, which outlives runMain because both live in wmain's frame.
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  // argc stays the same, as each wide argument became one UTF-8 word.
  return cli::runMain(argc, pointers.data());
}
#else
// Other platforms pass the arguments through unchanged.
int main(int argc, char** argv) { return cli::runMain(argc, argv); }
#endif
