#include "platform/macos/MacDistributedCenter.h"

#include "platform/macos/CFHelpers.h"

namespace platform::macos {

struct MacDistributedCenter::Observer {
    CFOwned<CFStringRef> name;
    std::function<void()> block;
};

namespace {
void deliver(CFNotificationCenterRef, void* observer, CFNotificationName, const void*,
             CFDictionaryRef) {
    // A copy: the block may end its own subscription.
    const std::function<void()> block = *static_cast<const std::function<void()>*>(observer);
    if (block) block();
}
}  // namespace

MacDistributedCenter::MacDistributedCenter() = default;

MacDistributedCenter::~MacDistributedCenter() {
    for (auto& [key, observer] : observers_) {
        CFNotificationCenterRemoveObserver(CFNotificationCenterGetDistributedCenter(),
                                           &observer->block, observer->name.get(), nullptr);
    }
}

Subscription MacDistributedCenter::addObserver(std::string_view name, std::function<void()> block) {
    auto observer = std::make_unique<Observer>(Observer{makeString(name), std::move(block)});
    Observer* raw = observer.get();
    CFNotificationCenterAddObserver(CFNotificationCenterGetDistributedCenter(), &raw->block,
                                    &deliver, raw->name.get(), nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
    observers_.emplace(raw, std::move(observer));
    return Subscription([this, raw] {
        const auto it = observers_.find(raw);
        if (it == observers_.end()) return;
        CFNotificationCenterRemoveObserver(CFNotificationCenterGetDistributedCenter(), &raw->block,
                                           raw->name.get(), nullptr);
        observers_.erase(it);
    });
}

void MacDistributedCenter::post(std::string_view name) {
    const CFOwned<CFStringRef> nameString = makeString(name);
    CFNotificationCenterPostNotification(CFNotificationCenterGetDistributedCenter(),
                                         nameString.get(), nullptr, nullptr, true);
}

}  // namespace platform::macos
