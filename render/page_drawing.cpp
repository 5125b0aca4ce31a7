#include "render/page_drawing.h"

void drawPage(LWControl*, void*, int) {}
void drawOffsetColumn(int) {}
void drawTextColumn(int) {}
void drawValueColumn(int, int) {}
void clearRows(int, int, int) {}
