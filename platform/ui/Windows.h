#pragma once

class QWidget;

// Helpers for whole windows: settling their layout, bringing them forward.
namespace platform::ui {

// Wrapped lines settle their heights over a few rounds of layout requests.
void settleLayout();

// Makes `window` one of the program's windows: the platform's Close key closes it as the title
// bar's close button does, and assistive tools meet it as a window called by its title.
void prepareWindow(QWidget& window);

// Shows `window` in front of every other application's windows, with the keyboard.
void bringForward(QWidget& window);

}  // namespace platform::ui
