#pragma once

// Whether the program shows a window of its own: a visible top-level window that is not a
// popup (the tray menu) or a tooltip. What the platform passes to a reopen.
bool hasVisibleWindows();
