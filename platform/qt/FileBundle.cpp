/*
 * Works out a program's bundle directory from its executable path by text alone, so symbolic links
 * are not resolved, then loads that bundle's info once for later key lookups.
 */
#include "platform/qt/FileBundle.h"

#include <vector>

#include "platform/posix/BundleExecutable.h"

namespace platform::qt {

// `bundlePath_` must stay declared before `info_`: members initialize in declaration order, and
// the second reads the first.
FileBundle::FileBundle(const std::string& executablePath)
    : bundlePath_(bundlePathFor(executablePath)), info_(posix::bundleInfo(bundlePath_)) {}

std::optional<std::string> FileBundle::infoString(std::string_view key) {
    auto it = info_.find(key);
    if (it == info_.end()) return std::nullopt;
    return it->second;
}

namespace {

// `path` with "." and ".." components and repeated separators taken out, by the text alone. Byte
// for byte otherwise: a name need not be UTF-8 text.
std::string cleaned(const std::string& path) {
    const bool absolute = path.starts_with('/');
    std::vector<std::string> parts;
    // `<=` lets an empty path or a trailing slash yield one last empty part, which is skipped.
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        if (part == "..") {
            // A relative path keeps the climbs it cannot cancel: "a/../../b" gives "../b", while
            // "/../b" gives "/b".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (const std::string& part : parts)
        out.append(out.empty() || out.back() == '/' ? "" : "/").append(part);
    return out.empty() ? "." : out;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // The root is its own parent, so repeated climbs from a short path stay valid.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    // Without a slash, `npos + 1` wraps to 0 and the whole text is the name.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::string FileBundle::bundlePathFor(const std::string& executablePath) {
    const std::string path = cleaned(executablePath);
    const std::string folder = parentOf(path);  // …/X.app/Contents/MacOS
    const std::string contents = parentOf(folder);
    const std::string bundle = parentOf(contents);
    // The size test rejects a folder named just ".app"; "/opt/X.app/Contents/MacOS/x" gives
    // "/opt/X.app".
    if (nameOf(folder) == "MacOS" && nameOf(contents) == "Contents" && bundle.ends_with(".app") &&
        nameOf(bundle).size() > 4) {
        return bundle;
    }
    return folder;
}

}  // namespace platform::qt
