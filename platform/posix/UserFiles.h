#pragma once

// File chores that several services share: the user's folders, making folders, replacing a file
// in one step. Plain C++ and POSIX, so code without Qt uses them too.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// The user's own home: $HOME when it is an absolute path, else the home the password database
// gives; none without either.
std::optional<std::string> ownHomeFolder();
// ownHomeFolder(), else "/".
std::string homeFolder();

// The XDG base folders of this user's files.
enum class XdgFolder { config, data, state };
// $XDG_CONFIG_HOME, $XDG_DATA_HOME or $XDG_STATE_HOME when it is an absolute path, else
// ~/.config, ~/.local/share or ~/.local/state below homeFolder().
std::string xdgFolder(XdgFolder folder);
// The same, but none where it would fall back to "/": what the user has no home for is written
// nowhere rather than at the top of the file system.
std::optional<std::string> ownXdgFolder(XdgFolder folder);
// The folder's place below `home` alone, whatever the environment says.
std::string xdgFolderBelow(XdgFolder folder, const std::string& home);

// mkdir -p: makes `path` and its missing parents with `mode`. A folder already there, or a link to
// one, is fine. 0, or the errno why not: ENOTDIR when part of the path is something else.
int makeFolders(const std::string& path, mode_t mode);

// Replaces `path` with `text` in one step, so that no reader ever sees half a file: a new file
// with `mode` is written beside it as a partial item (never through a link someone put there) and
// renamed over it. 0, or the errno why not; the new file never stays behind, and what a writer
// killed midway left behind is swept first.
int writeAtomically(const std::string& path, std::string_view text, mode_t mode = 0600);

// A partial item: what is built beside `path` before it is renamed into place, hidden under the
// name ".<name>.partial-XXXXXX". Its maker holds an flock on it for as long as it works, and the
// kernel lets go of that lock however the maker ends, so a partial nobody holds was left by a
// maker that is gone; that holds across pid reuse and needs no clock.
struct Partial {
    enum class Kind { file, folder };
    // Makes a fresh one, empty, of mode 0600 (a file) or 0700 (a folder), and holds it. `fd`
    // is open for writing to a file, -1 for a folder.
    static Partial make(const std::string& path, Kind kind);
    Partial() = default;
    Partial(Partial&& other) noexcept;
    Partial& operator=(Partial&&) = delete;
    ~Partial();  // lets go of it; whatever is at `path` then stays as it is

    std::string path;  // empty when none could be made
    int fd = -1;
    int error = 0;  // the errno why none could be made

  private:
    int lock_ = -1;
};
// Removes the partial items of `path` that no maker holds any more, and only those: this
// user's own plain files and folders under the partial names of `path`, never through a link.
void sweepAbandonedPartials(const std::string& path);
// Removes the tree at `path` (a link as a link, never followed), opening read-only folders first.
void removeTree(const std::string& path);

// Why readWholeFile gave nothing.
struct ReadFailure {
    enum class Kind { systemError, notPlainFile, tooLarge };
    Kind kind = Kind::systemError;
    int error = 0;  // the errno of a failed open or read
};
// The whole of `path`, read with plain system calls: the streams library builds its locales on
// first use, which a program that only reads a few small files need not carry. Only a plain file
// is read (those under /proc are plain), and it is opened without waiting, so a pipe put in its
// place cannot hold the reader up. None when it cannot be opened or read, is something else or
// holds more than `limit` bytes; `why`, when given, says which.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit = 1 << 20,
                                         ReadFailure* why = nullptr);
// The names in the folder `path` but "." and "..", in the order the system lists them. Empty when
// it cannot be opened; `error`, when given, is then the errno why (0 otherwise).
std::vector<std::string> namesIn(const std::string& path, int* error = nullptr);
// The lines of `text` without their line breaks; a final break starts no empty line.
std::vector<std::string_view> linesOf(std::string_view text);

}  // namespace platform::posix
