#pragma once

#include <QPalette>
#include <QString>
#include <functional>

// The shared body of the offscreen picture tools: each state is drawn with the application in the
// light and then the dark palette, into "<dir>/<prefix>-<state>-<light|dark>.png", and each file
// written is printed.
namespace ui {

int screenshotMain(int argc, char** argv, const char* prefix, int count,
                   const std::function<const char*(int)>& name,
                   const std::function<bool(int, const QString&)>& render);

// Wrapped lines settle their heights over a few rounds of layout requests.
void settleLayout();

}  // namespace ui
