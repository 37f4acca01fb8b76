#pragma once

// What assistive tools see of the controls the kit paints itself. Qt's own widgets describe
// themselves; these are described here, through one factory registered with Qt.
namespace platform::ui {

// Registers the factory once; the kit's controls call it when they are built.
void installAccessibility();

}  // namespace platform::ui
