// The seventeen controls of the viewer panel, placed around the dump canvas.
#pragma once

void buildPanel();
