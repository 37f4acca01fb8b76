#include "platform/qt/Instances.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/linux/Peer.h"
#include "platform/linux/ProcessLifetime.h"
#include "platform/posix/KeyValues.h"
#include "platform/posix/StateFile.h"
#include "platform/posix/UserFiles.h"

namespace platform::qt {

namespace {

constexpr std::size_t maxRequestSize = 64;
using Clock = std::chrono::steady_clock;

const char* requestText(Instances::Request request) {
    return request == Instances::Request::reopen ? "reopen\n" : "quit\n";
}

std::optional<Instances::Request> parseRequest(const std::string& line) {
    if (line == "reopen") return Instances::Request::reopen;
    if (line == "quit") return Instances::Request::quit;
    return std::nullopt;
}

// A stable 64-bit FNV-1a hash, so that every build agrees on the lock's name.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// In the state files' key=value form; a record whose numbers do not read is no record.
std::optional<Instances::Record> readRecord(const std::string& path) {
    const posix::StateFile file = posix::StateFile::read(path);
    if (file.status != posix::StateFile::Status::read) return std::nullopt;
    Instances::Record record;
    bool numbersRead = true;
    posix::keyvalues::forEach(file.text, [&](std::string_view key, std::string_view value) {
        if (key == "pid") {
            const auto pid = posix::keyvalues::number<std::int64_t>(value);
            numbersRead = numbersRead && pid;
            record.pid = pid.value_or(0);
        } else if (key == "startTime") {
            const auto start = posix::keyvalues::number<std::uint64_t>(value);
            numbersRead = numbersRead && start;
            record.startTime = start.value_or(0);
        } else if (key == "bundleIdentifier") {
            record.bundleIdentifier = value;
        } else if (key == "bundlePath") {
            record.bundlePath = value;
        } else if (key == "name") {
            record.name = value;
        }
    });
    if (!numbersRead || record.pid <= 0) return std::nullopt;
    return record;
}

// Texts in a record are one line each.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::copy(path.begin(), path.end(), address.sun_path);
    return address;
}

int streamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// A connection to the socket at `path`, non-blocking; -1 when nobody listens there. A listener
// on the same machine accepts at once, so there is no connection in progress to wait for.
int connectTo(const std::string& path) {
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address) return -1;
    const int fd = streamSocket();
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether `fd` is ready for `events` before `deadline`.
bool await(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

// Never raises SIGPIPE: a peer that has gone away only makes the write fail.
bool writeText(int fd, const char* text) {
    const std::size_t size = std::strlen(text);
    return ::send(fd, text, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

void removeSocket(const std::string& path) {
    ::unlink(path.c_str());
}

}  // namespace

Instances::Instances(std::string runtimeDirectory, std::string bundlePath,
                     std::optional<std::string> bundleIdentifier, std::string name)
    : directory_(std::move(runtimeDirectory)),
      bundlePath_(std::move(bundlePath)),
      bundleIdentifier_(std::move(bundleIdentifier)),
      name_(std::move(name)),
      pid_(::getpid()),
      startTime_(linux::processStartTime(pid_).value_or(0)) {}

Instances::~Instances() {
    withdraw();
}

std::string Instances::lockNameFor(const std::string& bundlePath) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(bundlePath)));
    return std::string("bundle-") + hex + ".lock";
}

std::string Instances::socketPath(std::int64_t pid) const {
    return directory_ + "/" + std::to_string(pid) + ".socket";
}

std::string Instances::recordPath(std::int64_t pid) const {
    return directory_ + "/" + std::to_string(pid) + ".instance";
}

bool Instances::tryLock() {
    if (lockFd_ < 0) {
        const std::string path = directory_ + "/" + lockNameFor(bundlePath_);
        lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd_ < 0) return false;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) return false;
    const std::string pid = std::to_string(pid_) + "\n";
    if (::ftruncate(lockFd_, 0) != 0 ||
        ::pwrite(lockFd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock is ours either way; the pid only helps the next start find us.
    }
    return true;
}

std::optional<std::int64_t> Instances::lockHolder() const {
    const std::optional<std::string> text =
        posix::readWholeFile(directory_ + "/" + lockNameFor(bundlePath_));
    if (!text) return std::nullopt;
    std::int64_t pid = 0;
    const char* begin = text->data() + std::min(text->find_first_not_of(" \t\n"), text->size());
    if (std::from_chars(begin, text->data() + text->size(), pid).ec != std::errc() || pid <= 0 ||
        pid == pid_)
        return std::nullopt;
    return pid;
}

Instances::Claim Instances::claim() {
    // Listen before locking: whoever finds the lock taken can count on its holder listening.
    const std::string socket = socketPath(pid_);
    removeSocket(socket);
    const bool listening = listen(socket);

    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(3);
    for (;;) {
        if (tryLock()) {
            if (!listening) return Claim::primary;  // runs, but cannot be asked anything
            const std::string record =
                posix::keyvalues::line("pid", std::to_string(pid_)) +
                posix::keyvalues::line("startTime", std::to_string(startTime_)) +
                posix::keyvalues::line("bundleIdentifier",
                                       oneLine(bundleIdentifier_.value_or(""))) +
                posix::keyvalues::line("bundlePath", oneLine(bundlePath_)) +
                posix::keyvalues::line("name", oneLine(name_));
            // Written whole before it takes the record's name, so no other copy reads half a
            // record; readable by the user's other copies in the private folder.
            registered_ = posix::writeAtomically(recordPath(pid_), record, 0644) == 0;
            return Claim::primary;
        }
        // Another copy of this bundle holds the lock; it may be just starting or just ending.
        if (const std::optional<std::int64_t> holder = lockHolder()) {
            if (send(*holder, Request::reopen)) {
                stopListening();
                return Claim::secondary;
            }
        }
        if (Clock::now() >= deadline) {
            stopListening();
            return Claim::unanswered;
        }
        QThread::msleep(50);
    }
}

void Instances::withdraw() {
    stopListening();
    if (registered_) {
        ::unlink(recordPath(pid_).c_str());
        registered_ = false;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // releases the lock
        lockFd_ = -1;
    }
}

bool Instances::listen(const std::string& path) {
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address) return false;
    const int fd = streamSocket();
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        removeSocket(path);
        return false;
    }
    listenFd_ = fd;
    listening_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(listening_.get(), &QSocketNotifier::activated, this, &Instances::accept);
    return true;
}

void Instances::stopListening() {
    if (listenFd_ < 0) return;
    listening_.reset();
    ::close(listenFd_);
    listenFd_ = -1;
    removeSocket(socketPath(pid_));
}

void Instances::accept() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const std::optional<linux::Peer> peer = linux::peerOf(fd);
        if (!peer || peer->uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        auto* connection = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        auto buffer = std::make_shared<std::string>();
        connect(connection, &QSocketNotifier::activated, this,
                [this, connection, buffer, peer = *peer] { receive(connection, buffer, peer); });
    }
}

bool Instances::startedBefore(const linux::Peer& peer) const {
    // A peer that is gone cannot be placed, and so is not obeyed.
    const std::optional<std::uint64_t> started = linux::processStartTime(peer.pid);
    if (!started) return false;
    return startTime_ != *started ? startTime_ < *started : pid_ < peer.pid;
}

void Instances::receive(QSocketNotifier* connection, const std::shared_ptr<std::string>& buffer,
                        const linux::Peer& peer) {
    const int fd = static_cast<int>(connection->socket());
    bool ended = false;
    char chunk[maxRequestSize];
    for (;;) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            buffer->append(chunk, static_cast<std::size_t>(got));
            if (buffer->size() > maxRequestSize) break;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    const std::size_t newline = buffer->find('\n');
    if (newline == std::string::npos && !ended && buffer->size() <= maxRequestSize) return;

    // Done with it either way: answered, or dropped for saying too much or nothing whole.
    connection->setEnabled(false);
    connection->deleteLater();
    std::optional<Request> request;
    if (newline != std::string::npos && newline < maxRequestSize)
        request = parseRequest(trimmed(buffer->substr(0, newline)));
    if (!request) {
        ::close(fd);
        return;
    }
    const bool refused = *request == Request::quit && !startedBefore(peer);
    // Reopen is handled before the answer, so an answer means it took place; a quit runs after
    // it, as the copy is then on its way out.
    if (*request == Request::reopen && onRequest) onRequest(*request);
    writeText(fd, refused ? "refused\n" : "ok\n");
    ::close(fd);
    if (refused) {
        // An older copy that asks us to go has missed that we are newer: it goes instead.
        post(peer.pid, Request::quit);
    } else if (*request == Request::quit && onRequest) {
        onRequest(*request);
    }
}

void Instances::post(std::int64_t pid, Request request) {
    if (pid == pid_) return;
    // The request is in the socket's buffer when the write returns; the answer is not awaited.
    const int fd = connectTo(socketPath(pid));
    if (fd < 0) return;
    writeText(fd, requestText(request));
    ::close(fd);
}

bool Instances::send(std::int64_t pid, Request request, int timeoutMs) const {
    if (pid == pid_) return false;
    const int fd = connectTo(socketPath(pid));
    if (fd < 0) return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string answer;
    if (await(fd, POLLOUT, deadline) && writeText(fd, requestText(request))) {
        char chunk[maxRequestSize];
        while (answer.find('\n') == std::string::npos && answer.size() <= maxRequestSize &&
               await(fd, POLLIN, deadline)) {
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
            if (got > 0) answer.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return answer.rfind("ok\n", 0) == 0;
}

std::vector<Instances::Record> Instances::running() const {
    std::vector<Record> records;
    // Matched by suffix here: a name filter would compile a wildcard pattern, which brings in
    // the regular-expression engine and its compiled code for the whole run.
    const QStringList names = QDir(QString::fromStdString(directory_)).entryList(QDir::Files);
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".instance"))) continue;
        const std::string path = directory_ + "/" + name.toStdString();
        const std::optional<Record> record = readRecord(path);
        if (!record) continue;
        const std::optional<std::uint64_t> started = linux::processStartTime(record->pid);
        if (!started || *started != record->startTime) {
            // Its process ended without clearing up. When the pid now names another process, that
            // may be a new copy that has bound the socket but not yet written its record: only
            // the stale record goes then.
            ::unlink(path.c_str());
            if (!started) removeSocket(socketPath(record->pid));
            continue;
        }
        records.push_back(*record);
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.startTime != b.startTime ? a.startTime < b.startTime : a.pid < b.pid;
    });
    return records;
}

}  // namespace platform::qt
