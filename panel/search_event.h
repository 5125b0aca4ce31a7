// The search, as the Search button, Enter in the search field and the key start it.
#pragma once

#include "host/panel.h"

// The search field holds no text: nothing is searched.
constexpr int kNoSearchText = -1;

// Reads the search mode and the search field, and builds searchPattern from
// them; gives its length (0 when the text makes no bytes) or kNoSearchText.
int takeSearchPattern();

// Looks for the search field's text after the position and moves to the first hit.
void onSearch(LWControl* control, void* userData);
