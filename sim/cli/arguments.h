// Reading a subcommand's command line: options with and without values,
// positional arguments, and the numbers and names the options take.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A bad command line: main prints the message and the subcommand's usage, exit 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A FILE that is not there: main prints the message alone, exit 2, as for a
// file the viewer cannot open.
struct UnopenedFile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct OptionRule {
  const char* name;  // "--type", or "-o"
  bool takesValue;
};

struct Arguments {
  std::map<std::string, std::string> values;  // options given, "" for those without a value
  std::vector<std::string> positionals;
  bool help = false;

  bool has(const std::string& name) const { return values.count(name) != 0; }
  std::string value(const std::string& name, const std::string& fallback = "") const;
};

// "--name value", "--name=value", "--" ends the options, a lone "-" is positional.
Arguments parseArguments(const std::vector<std::string>& words,
                         const std::vector<OptionRule>& rules);

// Decimal, or hexadecimal after 0x; the whole text must be the number.
int64_t parseInteger(const std::string& text, int64_t least, int64_t most, const std::string& what);

// The position of `text` in `names`, or a UsageError naming `what`.
int parseName(const std::string& text, const std::vector<std::string>& names,
              const std::string& what);

// Space-separated keys: single characters, Left Right Up Down PgUp PgDn Home End,
// or codes like 0x1043.
std::vector<int> parseKeys(const std::string& text);

// Names the module keeps in 256-byte buffers, or a 64-byte search buffer.
void requireFits(const std::string& text, size_t capacity, const std::string& what);

bool isExistingFile(const std::string& path);
void requireExistingFile(const std::string& path);
// The same for a file to view: an UnopenedFile rather than a UsageError.
void requireFileToView(const std::string& path);

}  // namespace cli
