#include "panel/panel_layout.h"

void buildPanel() {}
