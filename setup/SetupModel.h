#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Observable.h"
#include "platform/RunLoop.h"
#include "platform/Transaction.h"
#include "setup/Step.h"

// The live state of the setup window: the step shown, the polled Accessibility trust, whether
// access was asked for, and the message of a failed relocation.
class SetupModel : public platform::Observable, public std::enable_shared_from_this<SetupModel> {
  public:
    static constexpr double pollInterval = 1.0;
    static constexpr double gracePeriod = 3.0;
    static constexpr double openSettingsDelay = 0.4;
    static constexpr platform::Spring stepSpring{0.4, 0.85, 0.0};

    // Creates the model at `start` and starts its poll timer.
    static std::shared_ptr<SetupModel> create(Step start);
    ~SetupModel();

    Step step() const { return step_; }
    bool trusted() const { return trusted_; }
    bool asked() const { return asked_; }
    const std::optional<std::string>& error() const { return error_; }

    // A plain assignment, drawn without animation.
    void setStep(Step step) { publish(step_, step); }

    void poll();
    void advance();
    void requestPermission();
    void moveToApplications();

  private:
    explicit SetupModel(Step start);

    Step step_;
    bool trusted_;
    bool asked_ = false;
    std::optional<std::string> error_;
    std::optional<double> trustedSince_;
    std::shared_ptr<platform::Timer> timer_;
};
