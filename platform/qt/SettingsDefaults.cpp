#include "platform/qt/SettingsDefaults.h"

#include "platform/posix/UserFiles.h"

namespace platform::qt {

SettingsDefaults::SettingsDefaults(const QString& filePath)
    : settings_(filePath, QSettings::IniFormat) {}

QString SettingsDefaults::defaultFilePath(const std::string& bundleIdentifier) {
    return QString::fromStdString(posix::xdgFolder(posix::XdgFolder::config) + "/" +
                                  bundleIdentifier + ".conf");
}

void SettingsDefaults::registerDefaults(
    const std::vector<std::pair<std::string, Value>>& defaults) {
    for (const auto& [key, value] : defaults)
        registered_[key] = value;
}

std::optional<Value> SettingsDefaults::objectForKey(std::string_view key) {
    const QString name = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    if (settings_.contains(name)) {
        const QVariant stored = settings_.value(name);
        switch (stored.typeId()) {
            case QMetaType::Bool:
                return Value(stored.toBool());
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                return Value(static_cast<std::int64_t>(stored.toLongLong()));
            case QMetaType::Double:
                return Value(stored.toDouble());
            case QMetaType::QString: {
                // The settings file keeps everything as text; our own writes are "true" and
                // "false", anything else is the text someone put there.
                const QString text = stored.toString();
                if (text == "true") return Value(true);
                if (text == "false") return Value(false);
                return Value(text.toStdString());
            }
            default:
                return Value(Opaque{});
        }
    }
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return std::nullopt;
}

void SettingsDefaults::setBool(std::string_view key, bool value) {
    settings_.setValue(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), value);
    settings_.sync();
}

}  // namespace platform::qt
