#include "platform/qt/DisplayCheck.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform::qt {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The platform asked for with -platform NAME or QT_QPA_PLATFORM, without its options
// ("xcb:foo" is xcb); empty when none is.
std::string requestedPlatform(const std::vector<std::string>& arguments) {
    std::string name = environment("QT_QPA_PLATFORM");
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform") name = arguments[i + 1];
    }
    // A list ("wayland;xcb") tries each in turn: the first one decides here.
    name = name.substr(0, name.find(';'));
    return name.substr(0, name.find(':'));
}

// Whether the X server named by DISPLAY answers. libxcb is what Qt's xcb platform uses; it is
// loaded here only to ask, so the program does not link it. Without it, Qt decides.
bool xServerAnswers(const std::string& display) {
    void* xcb = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        void* connection = connect(display.c_str(), nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);  // also frees a connection that failed
    }
    ::dlclose(xcb);
    return answers;
}

}  // namespace

std::optional<std::string> whyNoDisplay(const std::vector<std::string>& arguments) {
    const std::string platform = requestedPlatform(arguments);
    const std::string x = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (platform.empty()) {
        if (x.empty() && wayland.empty()) return "DISPLAY and WAYLAND_DISPLAY are not set";
        if (wayland.empty() && !xServerAnswers(x)) return "the X display " + x + " does not answer";
        return std::nullopt;
    }
    if (platform == "xcb") {
        if (x.empty()) return "DISPLAY is not set";
        if (!xServerAnswers(x)) return "the X display " + x + " does not answer";
    }
    if (platform.starts_with("wayland") && wayland.empty()) return "WAYLAND_DISPLAY is not set";
    return std::nullopt;
}

}  // namespace platform::qt
