#pragma once

// What the tap callback touches for every event, chosen at compile time so that no field read
// and no sender lookup costs a virtual call: the system's event and its sender on a Mac, the
// plain event and the sender it carries everywhere else. A Mac build may ask for the plain pair
// with FLIPWRIGHT_STANDIN_EVENTS, to run the core tests on the stand-ins there.
//
// Both pairs offer the same members, and the pipeline may use only these:
//   Event:        std::int64_t integerField(int) const;  void setIntegerField(int, std::int64_t);
//                 double doubleField(int) const;         void setDoubleField(int, double);
//   SenderSource: default-constructed, cheap to copy;
//                 std::uint64_t senderID(const Event&) const, 0 for none, allocating nothing.
// Gestures go through `EventTapService::touchesMatching`, so neither needs more.

#if defined(__APPLE__) && !defined(FLIPWRIGHT_STANDIN_EVENTS)
#include "platform/hotpath/MacEvent.h"
#include "platform/hotpath/MacSenderSource.h"
#else
#include "platform/hotpath/PlainEvent.h"
#include "platform/hotpath/PlainSenderSource.h"
#endif

namespace platform::hotpath {

#if defined(__APPLE__) && !defined(FLIPWRIGHT_STANDIN_EVENTS)
using Event = MacEvent;
using SenderSource = MacSenderSource;
#else
using Event = PlainEvent;
using SenderSource = PlainSenderSource;
#endif

}  // namespace platform::hotpath
