#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/Services.h"

// Stateless setup operations: install location and relocation, relaunch, takeover from other
// running copies, the Accessibility reset and the login item. Paths stand for file URLs.
namespace Setup {

// The standard user defaults, fetched once on first use.
platform::UserDefaults& d();

bool isInApplications();
// Where the running bundle really lives, outside any translocation.
std::optional<std::string> originalLocation();
// The path of the new copy, or the failure.
std::variant<std::string, platform::Error> moveToApplications();
// Reopens the bundle one second later from a shell, then terminates the application.
void relaunch(const std::string& bundlePath);

void takeOverFromOtherCopies();

void resetOwnPermission();
void setLogin(bool enabled);

}  // namespace Setup
