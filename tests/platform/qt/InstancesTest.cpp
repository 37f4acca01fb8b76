#include "platform/qt/Instances.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "platform/posix/RuntimeDirectory.h"
#include "platform/qt/RuntimeWorkspace.h"
#include "platform/session/SessionServices.h"
#include "platform/standin/StandinApplication.h"
#include "platform/standin/StandinBundle.h"

namespace {

TEST(Instances, RecordsOfEndedProcessesAreClearedAway) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0700), 0);
    platform::qt::Instances self(dir.path().toStdString(), "/x/Flipwright.app",
                                 "org.flipwright.Flipwright", "Flipwright");
    ASSERT_EQ(self.claim(), platform::qt::Instances::Claim::primary);
    // Its own record, readable by the user's other copies whatever the umask.
    struct stat own {};
    ASSERT_EQ(::stat(dir.filePath(QString::number(::getpid()) + ".instance").toLocal8Bit(), &own),
              0);
    EXPECT_EQ(own.st_mode & 07777, 0644u);

    // A record left by a process that ended: its pid is free now, or names another process.
    QFile stale(dir.filePath("999999999.instance"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("pid=999999999\nstartTime=1\nbundleIdentifier=org.flipwright.Flipwright\n");
    stale.close();
    QFile reused(dir.filePath("1.instance"));  // pid 1 runs, but started long before
    ASSERT_TRUE(reused.open(QIODevice::WriteOnly));
    reused.write("pid=1\nstartTime=999999999999\n");
    reused.close();
    QFile damaged(dir.filePath("2.instance"));  // numbers that do not read: no record
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("pid=1x\nstartTime=99999999999999999999999\n");
    damaged.close();
    // A socket beside a record: an ended process's goes, while one under a pid that now runs
    // may be a new copy's, bound before it wrote its record, and stays.
    QFile staleSocket(dir.filePath("999999999.socket")), liveSocket(dir.filePath("1.socket"));
    for (QFile* socket : {&staleSocket, &liveSocket})
        ASSERT_TRUE(socket->open(QIODevice::WriteOnly));

    const auto running = self.running();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].pid, ::getpid());
    EXPECT_EQ(running[0].bundlePath, "/x/Flipwright.app");
    EXPECT_FALSE(stale.exists());
    EXPECT_FALSE(reused.exists());
    EXPECT_FALSE(staleSocket.exists());
    EXPECT_TRUE(liveSocket.exists());

    self.withdraw();
    EXPECT_TRUE(self.running().empty());
}

// Counts the timer events the program's objects receive, that is, its wake-ups.
class TimerEvents : public QObject {
  public:
    TimerEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~TimerEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++count;
        return false;
    }
};

// Turns the event loop until `done` holds or the time is up.
bool runUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(10);
    }
    return true;
}

// A client of a copy's socket, written to in pieces; reads never block.
struct Client {
    explicit Client(const std::string& path) : fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { ::close(fd); }
    void write(const std::string& text) const {
        ASSERT_EQ(::send(fd, text.data(), text.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(text.size()));
    }
    // What has come back, and whether the copy has closed the connection.
    bool closed() {
        char chunk[64];
        for (;;) {
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got > 0) {
                answer.append(chunk, static_cast<std::size_t>(got));
                continue;
            }
            return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
    int fd;
    bool connected = false;
    std::string answer;
};

TEST(Instances, RequestsAreAnsweredWholeLinesOnlyAndOverlongOnesDropped) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0700), 0);
    platform::qt::Instances self(dir.path().toStdString(), "/x/Flipwright.app",
                                 "org.flipwright.Flipwright", "Flipwright");
    ASSERT_EQ(self.claim(), platform::qt::Instances::Claim::primary);
    int reopened = 0;
    self.onRequest = [&](platform::qt::Instances::Request r) {
        if (r == platform::qt::Instances::Request::reopen) ++reopened;
    };
    const std::string socket = dir.filePath(QString::number(::getpid()) + ".socket").toStdString();

    // A line that arrives in two pieces is one request, answered once it is whole.
    Client split(socket);
    ASSERT_TRUE(split.connected);
    split.write("reo");
    runUntil([] { return false; }, 200);
    EXPECT_EQ(reopened, 0);
    EXPECT_FALSE(split.closed());
    split.write("pen\n");
    ASSERT_TRUE(runUntil([&] { return split.closed(); }, 5000));
    EXPECT_EQ(split.answer, "ok\n");
    EXPECT_EQ(reopened, 1);

    // More than a request can be, with no line end: dropped unanswered, and nothing done.
    Client flood(socket);
    ASSERT_TRUE(flood.connected);
    flood.write(std::string(200, 'r'));
    ASSERT_TRUE(runUntil([&] { return flood.closed(); }, 5000));
    EXPECT_EQ(flood.answer, "");

    // A client that goes away before the answer costs the copy nothing (no SIGPIPE).
    {
        Client gone(socket);
        gone.write("reopen\n");
    }
    runUntil([&] { return reopened == 2; }, 5000);
    EXPECT_EQ(reopened, 2);

    // Still listening: a quit from a copy no newer than this one (here, itself) is refused.
    Client older(socket);
    older.write("quit\n");
    ASSERT_TRUE(runUntil([&] { return older.closed(); }, 5000));
    EXPECT_EQ(older.answer, "refused\n");

    self.withdraw();
    EXPECT_FALSE(Client(socket).connected);
}

TEST(Instances, AKilledCopyIsToldAndClearedAwayWithoutPolling) {
    QTemporaryDir dir;
    const std::string runtime = dir.filePath("run").toStdString();
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    const std::optional<std::string> folder =
        platform::posix::privateRuntimeDirectory(runtime.c_str(), "/nonexistent");
    ASSERT_TRUE(folder);
    // Another identifier, so that the copy started below does not ask this one to quit.
    platform::qt::Instances self(*folder, "/x/Watcher.app", "org.example.Watcher", "Watcher");
    ASSERT_EQ(self.claim(), platform::qt::Instances::Claim::primary);
    platform::session::SessionServices session(dir.filePath("session.state").toStdString(), "");
    platform::standin::StandinApplication app;
    platform::standin::StandinBundle bundle;
    platform::qt::RuntimeWorkspace workspace(&self, session, app, bundle);
    int launched = 0, terminated = 0;
    const auto a = workspace.onDidLaunch([&] { ++launched; });
    const auto b = workspace.onDidTerminate([&] { ++terminated; });

    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir.path());
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    copy.setProcessEnvironment(environment);
    copy.setStandardErrorFile(QProcess::nullDevice());
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.start(FLIPWRIGHT_BUILT_BUNDLE "/Contents/MacOS/Flipwright", {});
    ASSERT_TRUE(copy.waitForStarted());
    const std::int64_t pid = copy.processId();
    const auto listed = [&] {
        for (const platform::RunningApp& r : workspace.runningApplications())
            if (r.pid == pid) return true;
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return launched > 0; }, 10000)) << "the copy's start was not told";
    EXPECT_TRUE(listed());

    // Idle: nothing wakes the watcher up, however long it waits.
    {
        TimerEvents timers;
        runUntil([] { return false; }, 2500);
        EXPECT_EQ(timers.count, 0);
    }

    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    EXPECT_TRUE(runUntil([&] { return terminated > 0; }, 10000)) << "the copy's end was not told";
    EXPECT_FALSE(listed());
    EXPECT_FALSE(
        QFile::exists(QString::fromStdString(*folder + "/" + std::to_string(pid) + ".instance")));
    copy.waitForFinished();
}

}  // namespace
