// Read from the terminfo entry. Kept apart from the host's declarations:
// term.h defines a macro for every capability name (lines, columns, ...).
#include "sim/cli/terminal_capabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "sim/cli/printable_text.h"

namespace cli {

static bool hasCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

std::string terminalShortcoming() {
  const char* name = std::getenv("TERM");
  std::string shown = name && *name ? printableText(name) : "(unset)";
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
    return "hexlume view: the terminal TERM=" + shown +
           " is unknown here; it needs one that can move its cursor, such as TERM=xterm";
  bool canMove = hasCapability("cup");
  del_curterm(cur_term);
  if (canMove) return "";
  return "hexlume view: the terminal TERM=" + shown +
         " cannot move its cursor to a place on the screen; run it in a terminal that can, "
         "such as TERM=xterm";
}

}  // namespace cli
