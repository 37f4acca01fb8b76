#include "app/MenuDescription.h"

#include "pipeline/Direction.h"
#include "pipeline/ScrollTap.h"
#include "platform/Platform.h"
#include "prefs/Prefs.h"
#include "settings/SettingsWindow.h"

std::string MenuDescription::status(bool running,
                                    const std::optional<Classifier::Device>& lastDevice) {
    if (!running) return "Waiting for Accessibility access";
    if (!lastDevice) return "Scroll with any device to test";
    return lastDevice->name + ": " + std::string(Direction::of(lastDevice->source).word());
}

std::string MenuDescription::status() const {
    return status(tap_.running(), tap_.lastDevice());
}

std::vector<MenuItem> MenuDescription::body() const {
    using Kind = MenuItem::Kind;
    using Action = MenuItem::Action;
    const std::string product(platform::productName);
    return {
        {Kind::action, "Open " + product + "\u2026", Action::openSettings, false},
        {Kind::separator, "", Action::none, false},
        {Kind::status, status(), Action::none, false},
        {Kind::separator, "", Action::none, false},
        {Kind::toggle, product + " on", Action::toggleEnabled, prefs_.enabled()},
        {Kind::separator, "", Action::none, false},
        {Kind::action, "Quit " + product, Action::quit, false},
    };
}

void MenuDescription::perform(MenuItem::Action action) const {
    switch (action) {
        case MenuItem::Action::openSettings:
            SettingsWindow::show();
            return;
        case MenuItem::Action::toggleEnabled:
            prefs_.setEnabled(!prefs_.enabled());
            return;
        case MenuItem::Action::quit:
            platform::current().application->terminate();
            return;
        case MenuItem::Action::none:
            return;
    }
}
