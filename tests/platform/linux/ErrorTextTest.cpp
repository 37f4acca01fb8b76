#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxProcesses.h"
#include "platform/linux/XdgLoginItems.h"
#include "platform/standin/StandinBundle.h"
#include "platform/standin/StandinFiles.h"
#include "platform/standin/StandinProcesses.h"
#include "support/TempRoot.h"

namespace {

// In UTF-8 each of these marks takes three bytes, so they are kept as strings and searched for as
// substrings, not as single characters.
constexpr const char* curlyQuotes[] = {"\u2018", "\u2019", "\u201C", "\u201D"};

// The setup window shows these after "Couldn't move it: ", whose apostrophe is straight, so the
// descriptions we write ourselves keep to straight quotes as well.
TEST(ErrorTextTest, TheDescriptionsWeWriteUseStraightQuotesOnly) {
    TempRoot root;
    writeFile(root + "/Downloads/Flipwright.app/v", "1");
    writeFile(root + "/Applications/Flipwright.app/v", "1");
    // A plain file where the Trash folder belongs makes trashing fail although the item itself
    // exists.
    writeFile(root + "/home/tester/.local/share/Trash", "in the way");
    platform::linux::LinuxFiles files(root.path, "/home/tester");
    platform::linux::LinuxProcesses processes(root + "/no-tools");
    platform::standin::StandinBundle bundle;
    // Nothing is created at this path, so registering finds no executable. Unregistering then
    // fails too, because no entry was written before it.
    bundle.path = root + "/Nothing.app";
    platform::linux::XdgLoginItems loginItems(bundle, root + "/autostart");

    platform::standin::StandinFiles standin;
    standin.addFile("/Users/tester/Downloads/Flipwright.app/v", "1");
    standin.addFile("/Applications/Flipwright.app/v", "1");
    standin.addFile("/Users/tester/file", "1");
    platform::standin::StandinProcesses standinProcesses;
    standinProcesses.missing.insert("/usr/bin/xattr");

    // A braced list is evaluated from left to right, so the operations run in row order on the
    // same files. A new row that changes something can alter the outcome of the rows after it.
    const struct {
        const char* what;
        std::optional<platform::Error> error;
    } cases[] = {
        {"copy of a missing item", files.copyItem("/Downloads/Gone.app", "/Applications/Gone.app")},
        {"copy onto an item",
         files.copyItem("/Downloads/Flipwright.app", "/Applications/Flipwright.app")},
        {"copy into a missing folder",
         files.copyItem("/Downloads/Flipwright.app", "/Elsewhere/Flipwright.app")},
        {"trash that cannot be made", files.trashItem("/Applications/Flipwright.app")},
        {"folder in place of a file", files.createDirectory("/Downloads/Flipwright.app/v", true)},
        {"tool that cannot start", processes.launchAndWait("/usr/bin/xattr", {})},
        {"detached tool that cannot start", processes.launchDetached("/nonexistent/tool", {})},
        {"login item of a bundle without executable", loginItems.registerApp()},
        {"login item that is not there", loginItems.unregisterApp()},
        {"stand-in copy of a missing item",
         standin.copyItem("/Users/tester/Downloads/Gone.app", "/Applications/Gone.app")},
        {"stand-in copy onto an item", standin.copyItem("/Users/tester/Downloads/Flipwright.app",
                                                        "/Applications/Flipwright.app")},
        {"stand-in trash of a missing item", standin.trashItem("/Applications/Gone.app")},
        {"stand-in folder in place of a file", standin.createDirectory("/Users/tester/file", true)},
        {"stand-in folder without its parent", standin.createDirectory("/A/B", false)},
        {"stand-in tool that cannot start", standinProcesses.launchAndWait("/usr/bin/xattr", {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An operation that unexpectedly succeeded has no error to read, so the test stops here,
        // before the optional is dereferenced. The trace names the row.
        ASSERT_TRUE(c.error.has_value());
        const std::string& text = c.error->description;
        EXPECT_TRUE(std::ranges::none_of(curlyQuotes, [&](const char* q) {
            return text.find(q) != std::string::npos;
        })) << text;
    }
}

}  // namespace
