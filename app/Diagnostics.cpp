#include "app/Diagnostics.h"

namespace diagnostics {

std::string runningReport(ScrollTap&, const Prefs&, const platform::Platform&, const Process&) {
    return "running copy: yes\n";
}

std::string standaloneReport(const platform::Platform&) {
    return "running copy: none\n";
}

}  // namespace diagnostics
