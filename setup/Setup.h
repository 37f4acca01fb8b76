#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/UserDefaults.h"
#include "platform/Value.h"
#include "setup/Step.h"

// Stateless setup operations: install location and relocation, relaunch, takeover from other
// running copies, the Accessibility reset and the login item. Paths stand for file URLs.
namespace Setup {

// What setup keeps in the standard user defaults: that the user chose to keep the application
// where it is, and that the login question was answered.
inline constexpr std::string_view skipMoveKey = "setup.skipMove";
inline constexpr std::string_view askedLoginKey = "setup.askedLogin";

// The standard user defaults, fetched once on first use.
platform::UserDefaults& d();
// Tests start each case from a freshly installed platform, so the handle is fetched again.
void resetDefaultsForTesting();

// The first setup step still needed, or none when setup is complete. Never `done`.
std::optional<Step> needs();

bool isInApplications();
// Where the running bundle really lives, outside any translocation.
std::optional<std::string> originalLocation();
// The path of the new copy, or the failure.
std::variant<std::string, platform::Error> moveToApplications();
// Reopens the bundle one second later from a shell, then terminates the application.
void relaunch(const std::string& bundlePath);

// Asks every other running copy with this bundle identifier to quit; does not wait for them.
void takeOverFromOtherCopies();

// Clears the stored Accessibility decision for this bundle while the process is not trusted.
void resetOwnPermission();
// Registers (true) or unregisters the login item, and records that the question was answered.
void setLogin(bool enabled);

}  // namespace Setup
