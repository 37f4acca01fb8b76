#pragma once

#include <functional>
#include <optional>

namespace platform {

// A spring animation as the user-interface layer runs it.
struct Spring {
    double response = 0.5;
    double dampingFraction = 0.825;
    double blendDuration = 0.0;
    bool operator==(const Spring&) const = default;
};

// The animation that the changes being made right now belong to. A view reads it when it is
// told that a change is coming, and animates that change with it; outside `withAnimation` there
// is none and changes are drawn at once.
class Transaction {
  public:
    static const std::optional<Spring>& current() { return slot(); }

    static void withAnimation(const Spring& spring, const std::function<void()>& changes) {
        std::optional<Spring>& current = slot();
        const std::optional<Spring> outer = current;
        current = spring;
        changes();
        current = outer;
    }

  private:
    static std::optional<Spring>& slot() {
        static std::optional<Spring> current;
        return current;
    }
};

}  // namespace platform
