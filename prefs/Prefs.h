#pragma once

#include <memory>

#include "platform/Observable.h"
#include "platform/Services.h"

// The user's four choices for the scroll pipeline, kept in the application's user defaults, and
// the login-item state, which lives with the login-item service.
class Prefs : public platform::Observable {
  public:
    static Prefs& shared();

    Prefs(platform::UserDefaults& defaults, platform::LoginItems& loginItems, platform::Log& log);

    bool enabled() const { return enabled_; }
    bool trackpadNatural() const { return trackpadNatural_; }
    bool mouseNatural() const { return mouseNatural_; }
    bool horizontal() const { return horizontal_; }
    void setEnabled(bool value) { store(enabled_, "enabled", value); }
    void setTrackpadNatural(bool value) { store(trackpadNatural_, "trackpadNatural", value); }
    void setMouseNatural(bool value) { store(mouseNatural_, "mouseNatural", value); }
    void setHorizontal(bool value) { store(horizontal_, "horizontal", value); }

    // Asks the login-item service each time; only the enabled status counts as on.
    bool launchAtLogin() const;
    void setLaunchAtLogin(bool value);

    // Tests start each case from a fresh shared object.
    static void resetSharedForTesting();

  private:
    void store(bool& field, const char* key, bool value);

    platform::UserDefaults& d;
    platform::LoginItems& loginItems_;
    platform::Log& log_;
    bool enabled_;
    bool trackpadNatural_;
    bool mouseNatural_;
    bool horizontal_;
};
