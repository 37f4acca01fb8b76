#pragma once

#include <functional>

#include "setup/Step.h"

class QWidget;
class SetupModel;
class SetupView;

// The first-run setup window: one per process, kept in a slot with its model while it is in use.
namespace SetupWindow {

// Opens the setup window at `start`, or brings the open one forward at that step.
void show(Step start);

// What the view's buttons call to end setup: closes the window and drops it and its model.
void close();

// What the done card's "Open settings" calls (the application delegate hands in the settings
// window). Until then the button only closes setup.
void setShowSettings(std::function<void()> showSettings);

// The window (the program places its developer's window beside it), its model and its view (null
// while the slots are empty), and for tests a way to start again without them.
QWidget* window();
SetupModel* model();
SetupView* view();
void resetForTesting();

}  // namespace SetupWindow
