// The search, as the Search button, Enter in the search field and the key start it.
#pragma once

#include "host/panel.h"

// Looks for the search field's text after the position and moves to the first hit.
void onSearch(LWControl* control, void* userData);
