#pragma once

#include <optional>
#include <string>

#include "platform/Translocation.h"

namespace platform::macos {

// The Security framework's look-up of where a translocated bundle really lives, loaded at run
// time: it is not public.
class MacTranslocation final : public Translocation {
  public:
    std::optional<std::string> originalPath(const std::string& translocatedBundlePath) override;
};

}  // namespace platform::macos
