// A control as one row of a table: what the host is asked to make. The
// viewer panel and the print dialog are built from such rows.
#pragma once

#include "host/panel.h"

struct ControlRecipe {
  const char* kindName;
  int kind;                  // the descriptor's kind code
  const char* const* items;  // a choice's items, a text's lines
  int first;                 // width for every kind
  int second;                // height of an area, minimum of a range
  int third;                 // maximum of a range
  const char* label;
};

// Has the host add the control to the panel; null when it could not.
LWControl* addControlFrom(LWPanel* panel, const ControlRecipe& recipe);
