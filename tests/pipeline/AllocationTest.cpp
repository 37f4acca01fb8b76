// The per-event path allocates nothing once warm. This file replaces the global allocation
// functions, so it builds into an executable of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/StandinTest.h"

namespace {
std::atomic<long> allocations{0};
}

// Kept out of line: inlined, the compiler would pair malloc and free across them and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform::standin;
using platform::Event;

class AllocationTest : public StandinTest {};

TEST_F(AllocationTest, WarmEventPathAllocatesNothing) {
    addAllToRegistry(p.registry);
    // A product name too long for any small-string buffer.
    p.registry.add(77, {"IOHIDEventService",
                        {{"Product", std::string("An Unusually Long Wireless Mouse Name")}},
                        0});
    ScrollTap& tap = runningTap();
    int observed = 0;
    auto sub = tap.subscribe([&] { ++observed; });

    std::vector<Event> events;
    for (const StandinDevice& device : allDevices) {
        events.push_back(scrollEvent(device, 2, 1, 1));
        events.push_back(scrollEvent(device, 2, 1, 2));
    }
    Event longName = scrollEvent(usbMouse, 1, 1);
    longName.senderID = 77;
    const Event gesture = gestureEvent(2);

    const auto run = [&](int rounds) {
        for (int r = 0; r < rounds; ++r) {
            for (std::size_t i = 0; i < events.size(); ++i) {
                Event e = events[i];
                ScrollTap::tapCallback(nullptr, platform::EventType::scrollWheel, &e, &tap);
                // A run of one device, as real scrolling is, then the next device.
                for (int k = 0; k < 20; ++k) {
                    Event again = events[i];
                    ScrollTap::tapCallback(nullptr, platform::EventType::scrollWheel, &again, &tap);
                }
                Event g = gesture;
                ScrollTap::tapCallback(nullptr, platform::EventType::gesture, &g, &tap);
            }
            Event l = longName;
            for (int k = 0; k < 20; ++k) {
                Event again = l;
                ScrollTap::tapCallback(nullptr, platform::EventType::scrollWheel, &again, &tap);
            }
        }
    };
    run(3);  // warm: every sender cached, the published name buffer grown once
    const long before = allocations.load();
    run(200);
    const long after = allocations.load();
    EXPECT_GT(before, 0);  // the counter is live
    EXPECT_EQ(after - before, 0);
    EXPECT_GT(observed, 0);
}

}  // namespace
