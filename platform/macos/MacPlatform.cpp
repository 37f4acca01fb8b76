// The bundle of macOS services is header-only; this file keeps it compiled by the checks.
#include "platform/macos/MacPlatform.h"
