#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/Classifier.h"
#include "platform/Product.h"

class Prefs;
class ScrollTap;

// One element of the menu-bar menu, as `MenuView` renders it.
struct MenuItem {
    enum class Kind { action, separator, status, toggle };
    enum class Action { none, openSettings, toggleEnabled, quit };

    Kind kind = Kind::separator;
    std::string title;
    Action action = Action::none;
    bool checked = false;  // toggles only

    bool operator==(const MenuItem&) const = default;
};

// The content of the menu that opens from the menu-bar item: a pure description of the current
// values of the two shared objects, and the actions behind its items.
class MenuDescription {
  public:
    MenuDescription(ScrollTap& tap, Prefs& prefs) : tap_(tap), prefs_(prefs) {}

    // The status line: the tap's state, or the last device and the direction wanted for it.
    static std::string status(bool running, const std::optional<Classifier::Device>& lastDevice);
    std::string status() const;

    std::vector<MenuItem> body() const;
    void perform(MenuItem::Action action) const;

    ScrollTap& tap() const { return tap_; }
    Prefs& prefs() const { return prefs_; }

  private:
    ScrollTap& tap_;
    Prefs& prefs_;
};
