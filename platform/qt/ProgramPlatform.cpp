#include "platform/qt/ProgramPlatform.h"

#include "platform/Product.h"

namespace platform::qt {

ProgramPlatform::ProgramPlatform(std::vector<std::string> arguments,
                                 const std::string& executablePath)
    : bundle(executablePath),
      application(std::move(arguments)),
      defaults(SettingsDefaults::defaultFilePath(
          bundle.bundleIdentifier().value_or(std::string(::bundleIdentifier)))),
      loginItems(bundle, linux::XdgLoginItems::defaultAutostartFolder()),
      session(session::SessionStore::defaultPath(), bundle.bundleIdentifier().value_or("")),
      // The stand-in tools (the permission reset) change the same session as the program.
      processes(linux::LinuxProcesses::defaultToolDirectory(),
                {{std::string(session::SessionStore::pathVariable), session.store().path()}}) {
    if (const std::optional<std::string> dir = linux::privateRuntimeDirectory()) {
        instances = std::make_unique<Instances>(
            *dir, bundle.bundlePath(), bundle.bundleIdentifier(),
            bundle.infoString("CFBundleName").value_or(std::string(productName)));
    }
    workspace = std::make_unique<RuntimeWorkspace>(instances.get(), session, application, bundle);
}

Platform ProgramPlatform::services() {
    Platform p;
    session.serve(p);
    p.defaults = &defaults;
    p.loginItems = &loginItems;
    p.workspace = workspace.get();
    p.clock = &clock;
    p.runLoop = &runLoop;
    p.bundle = &bundle;
    p.application = &application;
    p.log = &log;
    p.files = &files;
    p.processes = &processes;
    p.translocation = &translocation;
    p.screens = &screens;
    return p;
}

}  // namespace platform::qt
