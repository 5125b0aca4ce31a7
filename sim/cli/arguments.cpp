/*
 * Turns a subcommand's words into an Arguments value and checks the strings that options and
 * positionals carry. parseArguments walks the words once, matching each option against the
 * caller's OptionRule list and taking its value from "=..." or from the next word. The other
 * functions convert or check single strings: integers within a range, a name from a list, key
 * lists, length limits and file existence. Bad input ends in a UsageError, or an UnopenedFile for
 * a file to view, with a message naming what was wrong.
 */
#include "sim/cli/arguments.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "sim/cli/host_keys.h"

namespace cli {

// An option given without a value is stored as "", so this returns "" rather than fallback; has()
// tells the two apart.
std::string Arguments::value(const std::string& name, const std::string& fallback) const {
  auto found = values.find(name);
  return found == values.end() ? fallback : found->second;
}

static const OptionRule* findRule(const std::vector<OptionRule>& rules, const std::string& name) {
  for (const OptionRule& rule : rules)
    if (name == rule.name) return &rule;
  return nullptr;
}

Arguments parseArguments(const std::vector<std::string>& words,
                         const std::vector<OptionRule>& rules) {
  Arguments parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-" and any word not starting with '-' are positionals, and after "--" every word is,
    // even "-x".
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      parsed.positionals.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // Checked before the rules, so help needs no OptionRule entry.
    if (word == "--help" || word == "-h") {
      parsed.help = true;
      continue;
    }
    // The name is everything before the first '=', or the whole word when there is none:
    // "--type=long" gives name "--type" and value "long".
    size_t equals = word.find('=');
    std::string name = word.substr(0, equals);
    const OptionRule* rule = findRule(rules, name);
    if (!rule) throw UsageError("unknown option " + name);
    // Assigning into the map means a repeated option keeps only its last value.
    if (!rule->takesValue) {
      if (equals != std::string::npos) throw UsageError(name + " takes no value");
      parsed.values[name] = "";
    } else if (equals != std::string::npos) {
      parsed.values[name] = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // The next word is taken even when it starts with '-', so "-o -" gives the value "-".
      parsed.values[name] = words[++i];
    } else {
      throw UsageError(name + " needs a value");
    }
  }
  return parsed;
}

int64_t parseInteger(const std::string& text, int64_t least, int64_t most,
                     const std::string& what) {
  const char* start = text.c_str();
  // Sign and "0x" are stripped by hand so the loop can demand that every remaining character is a
  // digit of the base: "", "-", "0x" and "12abc" all fail.
  bool negative = *start == '-';
  const char* digits = start + (negative || *start == '+');
  bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  if (hex) digits += 2;
  bool valid = *digits != '\0';
  for (const char* at = digits; *at && valid; ++at)
    valid = hex ? std::isxdigit(static_cast<unsigned char>(*at)) != 0
                : std::isdigit(static_cast<unsigned char>(*at)) != 0;
  if (!valid) throw UsageError(what + " is not a number: '" + text + "'");
  // strtoll sets errno only on failure, so it is cleared first; ERANGE then means the text
  // overflowed a long long.
  errno = 0;
  long long number = std::strtoll(start, nullptr, hex ? 16 : 10);
  if (errno == ERANGE || number < least || number > most) {
    std::ostringstream range;
    range << what << " must be from " << least << " to " << most << ": '" << text << "'";
    throw UsageError(range.str());
  }
  return number;
}

int parseName(const std::string& text, const std::vector<std::string>& names,
              const std::string& what) {
  // Exact, case-sensitive match; the result is the index in names.
  for (size_t i = 0; i < names.size(); ++i)
    if (text == names[i]) return static_cast<int>(i);
  std::string choices;
  // For names {"byte", "word"} the message lists "byte|word".
  for (const std::string& name : names) choices += (choices.empty() ? "" : "|") + name;
  throw UsageError(what + " must be one of " + choices + ": '" + text + "'");
}

std::vector<int> parseKeys(const std::string& text) {
  std::vector<int> keys;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    // A one-character word is always its own byte value; longer words try hostKeyNamed, where 0
    // means no such name, then a hex code.
    if (word.size() == 1) {
      keys.push_back(static_cast<unsigned char>(word[0]));
    } else if (int code = hostKeyNamed(word)) {
      keys.push_back(code);
    } else if (word.compare(0, 2, "0x") == 0 || word.compare(0, 2, "0X") == 0) {
      keys.push_back(static_cast<int>(parseInteger(word, 0, 0xFFFFFFFFll, "key code")));
    } else {
      throw UsageError("unknown key '" + word +
                       "' (single characters, Left Right Up Down PgUp PgDn Home End, or 0x1043)");
    }
  }
  return keys;
}

void requireFits(const std::string& text, size_t capacity, const std::string& what) {
  // capacity counts the terminating NUL, so a 256-byte buffer takes at most 255 characters.
  if (text.size() >= capacity)
    throw UsageError(what + " is longer than the viewer's " + std::to_string(capacity - 1) +
                     " characters");
}

// Names are UTF-8 here, as the command line hands them over on every platform.
static bool exists(const std::string& path, std::error_code& error) {
  // The error_code overload does not throw; a path that cannot be inspected counts as not
  // existing.
  return std::filesystem::exists(std::filesystem::status(std::filesystem::u8path(path), error));
}

bool isExistingFile(const std::string& path) {
  std::error_code error;
  // The error is dropped: only the yes-or-no answer is needed here.
  return exists(path, error);
}

void requireExistingFile(const std::string& path) {
  std::error_code error;
  if (!exists(path, error)) throw UsageError("cannot find " + path + ": " + error.message());
}

void requireFileToView(const std::string& path) {
  std::error_code error;
  if (!exists(path, error)) throw UnopenedFile("cannot find " + path + ": " + error.message());
}

}  // namespace cli
