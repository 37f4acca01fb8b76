#pragma once

#include "setup/Step.h"

// Opens the setup window at a given step.
namespace SetupWindow {
void show(Step start);
}  // namespace SetupWindow
