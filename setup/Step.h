#pragma once

#include <optional>

// The first-run setup steps, in the order setup walks through them.
enum class Step { move = 0, permission = 1, login = 2, done = 3 };

// The step with that raw value; none outside 0 to 3.
constexpr std::optional<Step> stepFromRawValue(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<Step>(raw);
}

constexpr int rawValue(Step step) {
    return static_cast<int>(step);
}
