#pragma once

class QWidget;

// Helpers for whole windows: settling their layout, bringing them forward.
namespace platform::ui {

// Wrapped lines settle their heights over a few rounds of layout requests.
void settleLayout();

// Shows `window` in front of every other application's windows, with the keyboard.
void bringForward(QWidget& window);

}  // namespace platform::ui
