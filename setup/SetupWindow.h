#pragma once

#include "setup/Step.h"

// The first-run setup window: one per process, kept in a slot while it is in use.
namespace SetupWindow {

// Opens the setup window at `start`, or brings the open one forward at that step.
void show(Step start);

}  // namespace SetupWindow
