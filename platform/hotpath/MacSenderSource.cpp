#include "platform/hotpath/MacSenderSource.h"

#include <dlfcn.h>

#include "platform/apple/System.h"

namespace platform::hotpath {

namespace {

// Private: a new reference to the low-level input event of a session event, or null.
using CopyHIDEvent = CFTypeRef (*)(CGEventRef event);
// Private: the registry entry id of that event's sender, 0 for none.
using GetSenderID = std::uint64_t (*)(CFTypeRef hidEvent);

struct EntryPoints {
    CopyHIDEvent copyHIDEvent = nullptr;
    GetSenderID getSenderID = nullptr;
};

// Each symbol is looked up at most once; a missing one stays missing for the run.
const EntryPoints& entryPoints() {
    static const EntryPoints points = [] {
        EntryPoints p;
        p.copyHIDEvent =
            reinterpret_cast<CopyHIDEvent>(dlsym(RTLD_DEFAULT, "CGEventCopyIOHIDEvent"));
        if (p.copyHIDEvent == nullptr) return p;
        p.getSenderID = reinterpret_cast<GetSenderID>(dlsym(RTLD_DEFAULT, "IOHIDEventGetSenderID"));
        return p;
    }();
    return points;
}

}  // namespace

std::uint64_t MacSenderSource::senderID(const MacEvent& event) const {
    const EntryPoints& p = entryPoints();
    if (p.copyHIDEvent == nullptr || p.getSenderID == nullptr || event.ref() == nullptr) return 0;
    const CFTypeRef hidEvent = p.copyHIDEvent(event.ref());
    if (hidEvent == nullptr) return 0;
    const std::uint64_t id = p.getSenderID(hidEvent);
    CFRelease(hidEvent);
    return id;
}

bool MacSenderSource::available() {
    const EntryPoints& p = entryPoints();
    return p.copyHIDEvent != nullptr && p.getSenderID != nullptr;
}

}  // namespace platform::hotpath
