#include "setup/SetupModel.h"

#include <variant>

#include "pipeline/ScrollTap.h"
#include "platform/Platform.h"
#include "platform/Product.h"
#include "setup/Setup.h"

namespace {
bool isTrusted() {
    return platform::current().accessibility->isProcessTrusted();
}
}  // namespace

std::shared_ptr<SetupModel> SetupModel::create(Step start) {
    std::shared_ptr<SetupModel> model(new SetupModel(start));
    const std::weak_ptr<SetupModel> weak = model;
    model->timer_ =
        platform::current().runLoop->scheduleRepeating(pollInterval, [weak](platform::Timer&) {
            if (auto self = weak.lock()) self->poll();
        });
    return model;
}

SetupModel::SetupModel(Step start) : step_(start), trusted_(isTrusted()) {}

SetupModel::~SetupModel() {
    if (timer_) timer_->invalidate();
}

void SetupModel::poll() {
    publish(trusted_, isTrusted());
    if (step_ == Step::permission && trusted_) {
        if (ScrollTap::shared().start()) {
            advance();
            return;
        }
        const double now = platform::current().clock->systemUptime();
        if (trustedSince_ && now - *trustedSince_ > gracePeriod) {
            Setup::relaunch(platform::current().bundle->bundlePath());
            return;
        }
        if (!trustedSince_) trustedSince_ = now;
        return;
    }
    trustedSince_.reset();
}

void SetupModel::advance() {
    const auto afterPermission = [] {
        return Setup::needs() == Step::login ? Step::login : Step::done;
    };
    Step next = Step::done;
    switch (step_) {
        case Step::move:
            next = !isTrusted() ? Step::permission : afterPermission();
            break;
        case Step::permission:
            next = afterPermission();
            break;
        case Step::login:
        case Step::done:
            next = Step::done;
            break;
    }
    platform::Transaction::withAnimation(stepSpring, [&] { publish(step_, next); });
}

void SetupModel::requestPermission() {
    Setup::resetOwnPermission();
    const platform::Platform& services = platform::current();
    services.accessibility->isProcessTrustedWithOptions(true);
    publish(asked_, true);
    platform::Workspace* workspace = services.workspace;
    services.runLoop->dispatchAfter(openSettingsDelay, [workspace] {
        workspace->openURL(std::string(platform::Workspace::accessibilitySettingsURL));
    });
}

void SetupModel::moveToApplications() {
    std::variant<std::string, platform::Error> moved = Setup::moveToApplications();
    if (const std::string* destination = std::get_if<std::string>(&moved)) {
        Setup::relaunch(*destination);
        return;
    }
    const platform::Error& failure = std::get<platform::Error>(moved);
    publish(error_, "Couldn't move it: " + failure.description + " Drag " +
                        std::string(platform::productName) +
                        " into Applications yourself, then open it from there.");
}
