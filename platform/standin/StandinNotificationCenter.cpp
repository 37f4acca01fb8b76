#include "platform/standin/StandinNotificationCenter.h"

namespace platform::standin {

Subscription StandinNotificationCenter::addObserver(std::string_view name,
                                                    std::function<void()> block) {
    auto it = signals_.find(name);
    if (it == signals_.end()) it = signals_.try_emplace(std::string(name)).first;
    return it->second.subscribe(std::move(block));
}

void StandinNotificationCenter::post(std::string_view name) {
    auto it = signals_.find(name);
    if (it != signals_.end()) it->second.emit();
}

}  // namespace platform::standin
