#pragma once

// The session event the pipeline works on, the source of its sender, and the system's numbers
// for event types, fields and touch phases, which both platforms share. The event and the sender
// source are chosen at compile time, in platform/hotpath/HotPath.h.

#include <cstdint>

#include "platform/hotpath/HotPath.h"

namespace platform {

// Event types as the session tap reports them.
namespace EventType {
inline constexpr std::uint32_t scrollWheel = 22;
inline constexpr std::uint32_t gesture = 29;
inline constexpr std::uint32_t tapDisabledByTimeout = 0xFFFFFFFE;
inline constexpr std::uint32_t tapDisabledByUserInput = 0xFFFFFFFF;
}  // namespace EventType

// Numbered scroll-wheel fields.
namespace Field {
inline constexpr int deltaAxis1 = 11;
inline constexpr int deltaAxis2 = 12;
inline constexpr int isContinuous = 88;
inline constexpr int fixedPtDeltaAxis1 = 93;
inline constexpr int fixedPtDeltaAxis2 = 94;
inline constexpr int pointDeltaAxis1 = 96;
inline constexpr int pointDeltaAxis2 = 97;
inline constexpr int scrollPhase = 99;
inline constexpr int momentumPhase = 123;
}  // namespace Field

// Phases of a touch on a multi-touch surface, as a bit mask.
namespace TouchPhase {
inline constexpr std::uint32_t began = 1;
inline constexpr std::uint32_t moved = 2;
inline constexpr std::uint32_t stationary = 4;
inline constexpr std::uint32_t ended = 8;
inline constexpr std::uint32_t cancelled = 16;
inline constexpr std::uint32_t touching = began | moved | stationary;
}  // namespace TouchPhase

using Event = hotpath::Event;
using SenderSource = hotpath::SenderSource;

}  // namespace platform
