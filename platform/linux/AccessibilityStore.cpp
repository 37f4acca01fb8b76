/*
 * Reads the whole decisions file on every query and change, edits a sorted map in memory and
 * writes the whole file back, so nothing is cached between calls. A failed load stops a change
 * before anything is written. Lines that load skips are not in the map, so the next save drops
 * them.
 */
#include "platform/linux/AccessibilityStore.h"

#include <cstdlib>
#include <map>

#include "platform/StateFile.h"
#include "platform/UserFiles.h"

namespace platform::native {

namespace {

// None when the file is there but cannot be read: it is then never replaced.
std::optional<std::map<std::string, bool>> load(const std::string& path) {
    const StateFile file = StateFile::read(path);
    if (file.status == StateFile::Status::refused) return std::nullopt;
    std::map<std::string, bool> decisions;
    for (const std::string_view line : linesOf(file.text)) {
        // The last space splits the line, so an identifier may hold spaces: "my app allowed" gives
        // "my app" and allowed. A later line for the same identifier wins.
        const auto space = line.rfind(' ');
        if (space == std::string_view::npos || space == 0) continue;
        const std::string_view word = line.substr(space + 1);
        if (word == "allowed" || word == "denied")
            decisions[std::string(line.substr(0, space))] = word == "allowed";
    }
    return decisions;
}

bool save(const std::string& path, const std::map<std::string, bool>& decisions) {
    const auto slash = path.rfind('/');
    // A bare file name or one directly under the root has no folder to make.
    if (slash != std::string::npos && slash > 0 && makeFolders(path.substr(0, slash), 0700) != 0)
        return false;
    std::string text;
    for (const auto& [identifier, allowed] : decisions)
        text += identifier + (allowed ? " allowed\n" : " denied\n");
    return writeAtomically(path, text) == 0;
}

}  // namespace

std::string AccessibilityStore::defaultPath() {
    if (const char* p = std::getenv("FLIPWRIGHT_ACCESSIBILITY_STORE"); p && p[0] == '/') return p;
    return xdgFolder(XdgFolder::state) + "/flipwright-standin/accessibility";
}

std::optional<bool> AccessibilityStore::decision(const std::string& identifier) const {
    const auto decisions = load(path_);
    if (!decisions) return std::nullopt;
    const auto it = decisions->find(identifier);
    if (it == decisions->end()) return std::nullopt;
    return it->second;
}

bool AccessibilityStore::set(const std::string& identifier, bool allowed) {
    // A newline would split the entry into two lines on the next load.
    if (identifier.empty() || identifier.find('\n') != std::string::npos) return false;
    auto decisions = load(path_);
    if (!decisions) return false;
    (*decisions)[identifier] = allowed;
    return save(path_, *decisions);
}

bool AccessibilityStore::reset(const std::optional<std::string>& identifier) {
    auto loaded = load(path_);
    if (!loaded) return false;
    std::map<std::string, bool>& decisions = *loaded;
    if (identifier) {
        // Nothing to forget counts as success and leaves the file unwritten.
        if (!decisions.erase(*identifier)) return true;
    } else {
        if (decisions.empty()) return true;
        decisions.clear();
    }
    return save(path_, decisions);
}

}  // namespace platform::native
