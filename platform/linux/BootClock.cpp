/*
 * Reads the kernel's boot clock and joins whole seconds and nanoseconds into one double.
 */
#include "platform/linux/BootClock.h"

#include <ctime>

namespace platform::linux {

double BootClock::systemUptime() {
    timespec ts{};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace platform::linux
