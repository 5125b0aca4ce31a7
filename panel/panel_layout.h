// The seventeen controls of the viewer panel, placed around the dump canvas.
#pragma once

// False when the host could not make one of them; the panel then holds
// whatever was made, and nothing is wired.
bool buildPanel();
