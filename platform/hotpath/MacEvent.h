#pragma once

#include <cstdint>

#include "platform/apple/System.h"

namespace platform::hotpath {

// A session event as the system hands it to the tap: a thin value around its reference, which
// it neither retains nor releases. Each field access is one call of the event services, inline.
// The Mac tap's callback wraps the system's event in one on its stack and returns the system's
// event it received, so a pointer to it never outlives the call.
class MacEvent {
  public:
    explicit MacEvent(CGEventRef ref) : ref_(ref) {}

    std::int64_t integerField(int field) const {
        return CGEventGetIntegerValueField(ref_, static_cast<CGEventField>(field));
    }
    void setIntegerField(int field, std::int64_t value) {
        CGEventSetIntegerValueField(ref_, static_cast<CGEventField>(field), value);
    }
    double doubleField(int field) const {
        return CGEventGetDoubleValueField(ref_, static_cast<CGEventField>(field));
    }
    void setDoubleField(int field, double value) {
        CGEventSetDoubleValueField(ref_, static_cast<CGEventField>(field), value);
    }

    // For the Mac services that read more of the event (touches, sender).
    CGEventRef ref() const { return ref_; }

  private:
    CGEventRef ref_;
};

}  // namespace platform::hotpath
