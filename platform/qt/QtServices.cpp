#include "platform/qt/QtServices.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <csignal>

#include "platform/UserFiles.h"
#include "platform/linux/BundleExecutable.h"

namespace platform::qt {

// --- Defaults ---

SettingsDefaults::SettingsDefaults(const QString& filePath)
    : settings_(filePath, QSettings::IniFormat) {}

QString SettingsDefaults::defaultFilePath(const std::string& bundleIdentifier) {
    return QString::fromStdString(xdgFolder(XdgFolder::config) + "/" + bundleIdentifier + ".conf");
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

// --- Run loop ---

namespace {

class EventLoopTimer final : public Timer, public std::enable_shared_from_this<EventLoopTimer> {
  public:
    EventLoopTimer(double seconds, std::function<void(Timer&)> block,
                   std::function<void(Timer*)> release)
        : block_(std::move(block)), release_(std::move(release)) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(std::chrono::milliseconds(std::lround(std::max(0.0, seconds) * 1000)));
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
        timer_.start();
    }
    void invalidate() override {
        timer_.stop();
        if (release_) std::exchange(release_, {})(this);
    }
    bool isValid() const override { return timer_.isActive(); }

  private:
    void fire() {
        const std::shared_ptr<EventLoopTimer> keep = shared_from_this();  // through invalidate
        block_(*this);
    }
    QTimer timer_;
    std::function<void(Timer&)> block_;
    std::function<void(Timer*)> release_;
};

}  // namespace

std::shared_ptr<Timer> EventLoopRunLoop::scheduleRepeating(double seconds,
                                                           std::function<void(Timer&)> block) {
    auto timer = std::make_shared<EventLoopTimer>(seconds, std::move(block), [this](Timer* t) {
        std::erase_if(timers_, [t](const std::shared_ptr<Timer>& kept) { return kept.get() == t; });
    });
    timers_.push_back(timer);
    return timer;
}

void EventLoopRunLoop::dispatchAfter(double seconds, std::function<void()> block) {
    const auto ms = std::chrono::milliseconds(std::lround(std::max(0.0, seconds) * 1000));
    QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), std::move(block));
}

// --- Application ---

void QtApplication::terminate() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

namespace {
int signalPipe[2] = {-1, -1};
void onSignal(int) {
    const char byte = 1;
    // Only this is safe in a signal handler; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
}  // namespace

void QtApplication::terminateOnSignals() {
    if (signalPipe[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void QtApplication::activateIgnoringOtherApps() {
    if (QGuiApplication::focusWindow() != nullptr) return;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->isVisible() && window->type() != Qt::Popup && window->type() != Qt::ToolTip) {
            window->requestActivate();
            return;
        }
    }
}

// --- Bundle ---

FileBundle::FileBundle(const std::string& executablePath)
    : bundlePath_(bundlePathFor(executablePath)), info_(linux::bundleInfo(bundlePath_)) {}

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
