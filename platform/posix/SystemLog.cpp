#include "platform/posix/SystemLog.h"

#include <syslog.h>
#include <unistd.h>

#include <cstdio>

namespace platform::posix {

SystemLog::SystemLog(std::string ident) : ident_(std::move(ident)) {
    openlog(ident_.c_str(), LOG_PID, LOG_USER);
}

void SystemLog::line(const std::string& text) {
    syslog(LOG_NOTICE, "%s", text.c_str());
    std::fprintf(stderr, "%s[%d]: %s\n", ident_.c_str(), static_cast<int>(getpid()), text.c_str());
    std::fflush(stderr);
}

}  // namespace platform::posix
