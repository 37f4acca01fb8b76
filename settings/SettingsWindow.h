#pragma once

#include <functional>

class QWidget;
class SettingsView;

// The settings window: one per process, built on first use and kept; closing only hides it.
namespace SettingsWindow {

// Centres the window on the display under the pointer unless it is on screen already, then
// activates the program and brings the window to the front.
void show();

// What the view's "Fix this" calls (the application delegate hands in the setup window's
// Accessibility step). Until then the button does nothing.
void setFixPermission(std::function<void()> fixPermission);

// For tests: the window and its view (null before the first `show`), and a way to start again
// without one.
QWidget* window();
SettingsView* view();
void resetForTesting();

}  // namespace SettingsWindow
