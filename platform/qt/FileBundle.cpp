#include "platform/qt/FileBundle.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "platform/posix/BundleExecutable.h"

namespace platform::qt {

FileBundle::FileBundle(const std::string& executablePath)
    : bundlePath_(bundlePathFor(executablePath)), info_(posix::bundleInfo(bundlePath_)) {}

std::optional<std::string> FileBundle::infoString(std::string_view key) {
    auto it = info_.find(key);
    if (it == info_.end()) return std::nullopt;
    return it->second;
}

std::string FileBundle::bundlePathFor(const std::string& executablePath) {
    const QString path = QDir::cleanPath(QString::fromStdString(executablePath));
    const QString folder = QFileInfo(path).path();  // …/X.app/Contents/MacOS
    const QString contents = QFileInfo(folder).path();
    const QString bundle = QFileInfo(contents).path();
    if (QFileInfo(folder).fileName() == "MacOS" && QFileInfo(contents).fileName() == "Contents" &&
        bundle.endsWith(".app") && QFileInfo(bundle).fileName().size() > 4) {
        return bundle.toStdString();
    }
    return folder.toStdString();
}

}  // namespace platform::qt
