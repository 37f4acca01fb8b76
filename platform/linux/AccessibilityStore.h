#pragma once

#include <optional>
#include <string>

namespace platform::native {

// The stand-in session's Accessibility decisions: what the user allowed or denied for each
// bundle identifier, kept in a small text file ("identifier allowed" or "identifier denied" per
// line) so that a decision outlives a relaunch. The reset tool stand-in clears entries here.
// A file that is there but cannot be read (see StateFile) holds no decision and is never
// replaced: changes to it fail.
class AccessibilityStore {
  public:
    explicit AccessibilityStore(std::string path) : path_(std::move(path)) {}
    // $FLIPWRIGHT_ACCESSIBILITY_STORE, else the user's state folder (see xdgFolder) joined with
    // "flipwright-standin/accessibility".
    static std::string defaultPath();

    std::optional<bool> decision(const std::string& identifier) const;
    bool set(const std::string& identifier, bool allowed);
    // Forgets the decision for `identifier`, or every decision when none is named.
    bool reset(const std::optional<std::string>& identifier);

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace platform::native
