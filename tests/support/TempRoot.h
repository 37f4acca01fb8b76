#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Product.h"

// A fresh temporary folder for one test, removed afterwards with everything in it.
class TempRoot {
  public:
    TempRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "flipwright-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        path = pattern;
    }
    ~TempRoot() {
        // Copies keep read-only folders read-only; open them up so they can go.
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                chmod(it->path().c_str(), 0700);
            }
        }
        std::filesystem::remove_all(path, ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    std::string operator+(const std::string& relative) const { return path + relative; }
    std::string path;
};

inline void writeFile(const std::string& path, const std::string& content, mode_t mode = 0644) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::trunc) << content;
    chmod(path.c_str(), mode);
}

inline std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A bundle as the build makes it: Info.plist naming the executable, which is a shell script.
inline void makeBundle(const std::string& bundle, const std::string& script,
                       const std::string& version = "1.0") {
    writeFile(bundle + "/Contents/Info.plist",
              "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n"
              "\t<key>CFBundleExecutable</key>\n\t<string>Flipwright</string>\n"
              "\t<key>CFBundleIdentifier</key>\n\t<string>" +
                  std::string(platform::bundleIdentifier) +
                  "</string>\n"
                  "\t<key>CFBundleShortVersionString</key>\n\t<string>" +
                  version + "</string>\n</dict>\n</plist>\n");
    writeFile(bundle + "/Contents/MacOS/Flipwright", "#!/bin/sh\n" + script, 0755);
}

// Real processes finish in their own time; wait for what they leave behind, within reason.
inline std::optional<std::string> awaitFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        if (auto content = readFile(path); content && !content->empty()) return content;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}
