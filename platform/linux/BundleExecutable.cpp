#include "platform/linux/BundleExecutable.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace platform::native {

namespace {

std::string unescaped(std::string text) {
    static const std::pair<const char*, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : entities) {
            if (text.compare(at, std::char_traits<char>::length(entity), entity) == 0) {
                out += c;
                at += std::char_traits<char>::length(entity);
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[at++];
    }
    return out;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> plistString(const std::string& plist, const std::string& key) {
    const std::string keyTag = "<key>" + key + "</key>";
    const auto keyAt = plist.find(keyTag);
    if (keyAt == std::string::npos) return std::nullopt;
    auto at = plist.find_first_not_of(" \t\r\n", keyAt + keyTag.size());
    if (at == std::string::npos || plist.compare(at, 8, "<string>") != 0) return std::nullopt;
    at += 8;
    const auto end = plist.find("</string>", at);
    if (end == std::string::npos) return std::nullopt;
    return unescaped(plist.substr(at, end - at));
}

std::optional<std::string> bundleExecutable(const std::string& bundle) {
    const std::string folder = bundle + "/Contents/MacOS";
    std::ifstream info(bundle + "/Contents/Info.plist");
    if (info) {
        std::stringstream text;
        text << info.rdbuf();
        const auto name = plistString(text.str(), "CFBundleExecutable");
        // A name, never a path: the executable stays inside the bundle.
        if (name && !name->empty() && *name != "." && *name != ".." &&
            name->find('/') == std::string::npos) {
            const std::string path = folder + "/" + *name;
            if (isExecutableFile(path)) return path;
            return std::nullopt;
        }
    }
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return std::nullopt;
    std::vector<std::string> files;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") files.push_back(folder + "/" + name);
    }
    if (files.size() == 1 && isExecutableFile(files[0])) return files[0];
    return std::nullopt;
}

}  // namespace platform::native
