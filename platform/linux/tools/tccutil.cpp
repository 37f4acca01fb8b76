// Stand-in for macOS's tccutil: `tccutil reset SERVICE [BUNDLE_ID]` forgets the stand-in
// session's decision for BUNDLE_ID, or every decision without one. The session keeps only
// Accessibility decisions, so "Accessibility" and "All" are the services it knows. Exit status 0
// on success, 1 when the decisions cannot be written, 2 for a usage error or another service.

#include <cstdio>
#include <optional>
#include <string>

#include "platform/session/SessionState.h"
#include "platform/session/SessionStore.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || std::string(argv[1]) != "reset") {
        std::fputs("Usage: tccutil reset SERVICE [BUNDLE_ID]\n", stderr);
        return 2;
    }
    const std::string service = argv[2];
    if (service != "Accessibility" && service != "All") {
        std::fprintf(stderr, "tccutil: Unknown service: %s\n", service.c_str());
        return 2;
    }
    const std::optional<std::string> identifier =
        argc == 4 ? std::optional<std::string>(argv[3]) : std::nullopt;
    platform::session::SessionStore store(platform::session::SessionStore::defaultPath());
    const auto reset = store.tryUpdate([&](platform::session::SessionState& state) {
        if (identifier)
            state.accessibility.erase(*identifier);
        else
            state.accessibility.clear();
    });
    if (!reset) {
        std::fprintf(stderr, "tccutil: Failed to reset %s\n", service.c_str());
        return 1;
    }
    if (identifier) {
        std::printf("Successfully reset %s approval status for %s\n", service.c_str(),
                    identifier->c_str());
    } else {
        std::printf("Successfully reset %s\n", service.c_str());
    }
    return 0;
}
