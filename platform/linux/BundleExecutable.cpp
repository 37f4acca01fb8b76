/*
 * Finds a bundle's program by scanning the text of Info.plist for its executable name, without a
 * full XML parser, and checks the file that name leads to. The folder listing is the fallback only
 * when the plist can't be opened or yields no usable name. Either way a path comes back only for a
 * regular file this user may execute.
 */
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

// One pass from left to right that never rescans its output, so "&amp;lt;" becomes "&lt;" and not
// "<". Unlisted entities pass through unchanged.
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
    const auto startsAt = [&](std::size_t at, const char* text) {
        return plist.compare(at, std::char_traits<char>::length(text), text) == 0;
    };
    // Only a key directly inside the top-level dictionary counts, not one of a nested value.
    int depth = 0;
    // The top-level dictionary brings depth to 1; a dictionary or array inside it brings 2, where
    // a matching key is passed over until the closing tag.
    for (auto at = plist.find('<'); at != std::string::npos; at = plist.find('<', at + 1)) {
        if (startsAt(at, "<dict>") || startsAt(at, "<array>")) {
            ++depth;
        } else if (startsAt(at, "</dict>") || startsAt(at, "</array>")) {
            --depth;
        } else if (depth == 1 && startsAt(at, keyTag.c_str())) {
            auto value = plist.find_first_not_of(" \t\r\n", at + keyTag.size());
            // The first match decides: a value of another type ends the search with none.
            if (value == std::string::npos || !startsAt(value, "<string>")) return std::nullopt;
            value += 8;
            const auto end = plist.find("</string>", value);
            if (end == std::string::npos) return std::nullopt;
            return unescaped(plist.substr(value, end - value));
        }
    }
    return std::nullopt;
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
            // A usable name without an executable file behind it ends here, with no fallback to
            // the listing.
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
    // Every entry but the two dot names counts, hidden files and folders too, so a second one
    // makes the choice ambiguous and gives none.
    if (files.size() == 1 && isExecutableFile(files[0])) return files[0];
    return std::nullopt;
}

}  // namespace platform::native
