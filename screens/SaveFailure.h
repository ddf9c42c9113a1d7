#pragma once

// A save the game made on the player's behalf (the result's autosave, the return to base, a new
// game's first save) that did not reach its slot. The old save stays whole and the reason is in the
// log; the player is told with the common dialog before the game goes on.
// True, with the dialog opened, when the request failed; false for a save that was made or a
// platform without save data (no request).
bool OpenDialogIfSaveFailed(int requestId);
