#include "platform/qt/Instances.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/linux/Linux.h"

namespace platform::qt {

namespace {

constexpr qint64 maxRequestSize = 64;

const char* requestText(Instances::Request request) {
    return request == Instances::Request::reopen ? "reopen\n" : "quit\n";
}

std::optional<Instances::Request> parseRequest(const QByteArray& line) {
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

// Written whole before it takes the record's name, so no other copy reads half a record.
bool writeRecord(const std::string& path, const std::string& text) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}

std::optional<Instances::Record> readRecord(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    Instances::Record record;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "pid") record.pid = std::stoll(value);
            if (key == "startTime") record.startTime = std::stoull(value);
        } catch (...) {
            return std::nullopt;
        }
        if (key == "bundleIdentifier") record.bundleIdentifier = value;
        if (key == "bundlePath") record.bundlePath = value;
        if (key == "name") record.name = value;
    }
    if (record.pid <= 0) return std::nullopt;
    return record;
}

// Texts in a record are one line each.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

Instances::Instances(std::string runtimeDirectory, std::string bundlePath,
                     std::optional<std::string> bundleIdentifier, std::string name)
    : directory_(std::move(runtimeDirectory)),
      bundlePath_(std::move(bundlePath)),
      bundleIdentifier_(std::move(bundleIdentifier)),
      name_(std::move(name)),
      pid_(::getpid()),
      startTime_(os::processStartTime(pid_).value_or(0)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &Instances::accept);
}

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
    std::ifstream in(directory_ + "/" + lockNameFor(bundlePath_));
    std::int64_t pid = 0;
    if (!(in >> pid) || pid <= 0 || pid == pid_) return std::nullopt;
    return pid;
}

Instances::Claim Instances::claim() {
    // Listen before locking: whoever finds the lock taken can count on its holder listening.
    const QString socket = QString::fromStdString(socketPath(pid_));
    QLocalServer::removeServer(socket);
    const bool listening = server_.listen(socket);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(3);
    for (;;) {
        if (tryLock()) {
            if (!listening) return Claim::primary;  // runs, but cannot be asked anything
            std::ostringstream record;
            record << "pid=" << pid_ << '\n'
                   << "startTime=" << startTime_ << '\n'
                   << "bundleIdentifier=" << oneLine(bundleIdentifier_.value_or("")) << '\n'
                   << "bundlePath=" << oneLine(bundlePath_) << '\n'
                   << "name=" << oneLine(name_) << '\n';
            registered_ = writeRecord(recordPath(pid_), record.str());
            return Claim::primary;
        }
        // Another copy of this bundle holds the lock; it may be just starting or just ending.
        if (const std::optional<std::int64_t> holder = lockHolder()) {
            if (send(*holder, Request::reopen)) {
                server_.close();
                QLocalServer::removeServer(socket);
                return Claim::secondary;
            }
        }
        if (Clock::now() >= deadline) {
            server_.close();
            QLocalServer::removeServer(socket);
            return Claim::unanswered;
        }
        QThread::msleep(50);
    }
}

void Instances::withdraw() {
    if (server_.isListening()) {
        server_.close();
        QLocalServer::removeServer(QString::fromStdString(socketPath(pid_)));
    }
    if (registered_) {
        ::unlink(recordPath(pid_).c_str());
        registered_ = false;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // releases the lock
        lockFd_ = -1;
    }
}

void Instances::accept() {
    while (QLocalSocket* connection = server_.nextPendingConnection()) {
        connection->setParent(this);
        const std::optional<os::Peer> peer =
            os::peerOf(static_cast<int>(connection->socketDescriptor()));
        if (!peer || peer->uid != ::getuid()) {
            connection->abort();
            connection->deleteLater();
            continue;
        }
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection, peer = *peer] { handle(connection, peer); });
    }
}

bool Instances::startedBefore(const os::Peer& peer) const {
    // A peer that is gone cannot be placed, and so is not obeyed.
    const std::optional<std::uint64_t> started = os::processStartTime(peer.pid);
    if (!started) return false;
    return startTime_ != *started ? startTime_ < *started : pid_ < peer.pid;
}

void Instances::handle(QLocalSocket* connection, const os::Peer& peer) {
    if (!connection->canReadLine()) {
        if (connection->bytesAvailable() > maxRequestSize) connection->abort();
        return;
    }
    const QByteArray line = connection->readLine(maxRequestSize).trimmed();
    const std::optional<Request> request = parseRequest(line);
    if (!request) {
        connection->abort();
        return;
    }
    const bool refused = *request == Request::quit && !startedBefore(peer);
    // Reopen is handled before the answer, so an answer means it took place; a quit runs after
    // it, as the copy is then on its way out.
    if (*request == Request::reopen && onRequest) onRequest(*request);
    connection->write(refused ? "refused\n" : "ok\n");
    connection->flush();
    connection->disconnectFromServer();
    if (refused) {
        // An older copy that asks us to go has missed that we are newer: it goes instead.
        post(peer.pid, Request::quit);
    } else if (*request == Request::quit && onRequest) {
        onRequest(*request);
    }
}

void Instances::post(std::int64_t pid, Request request) {
    if (pid == pid_) return;
    auto* socket = new QLocalSocket(this);
    connect(socket, &QLocalSocket::connected, socket,
            [socket, request] { socket->write(requestText(request)); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->connectToServer(QString::fromStdString(socketPath(pid)));
}

bool Instances::send(std::int64_t pid, Request request, int timeoutMs) const {
    if (pid == pid_) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath(pid)));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(requestText(request));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs)) {
        answer += socket.readAll();
        if (answer.size() > maxRequestSize) return false;
    }
    answer += socket.readAll();
    return answer.startsWith("ok\n");
}

std::vector<Instances::Record> Instances::running() const {
    std::vector<Record> records;
    const QStringList names =
        QDir(QString::fromStdString(directory_)).entryList({"*.instance"}, QDir::Files);
    for (const QString& name : names) {
        const std::string path = directory_ + "/" + name.toStdString();
        const std::optional<Record> record = readRecord(path);
        if (!record) continue;
        const std::optional<std::uint64_t> started = os::processStartTime(record->pid);
        if (!started || *started != record->startTime) {
            // Its process ended without clearing up (or the pid now names another process).
            ::unlink(path.c_str());
            QLocalServer::removeServer(QString::fromStdString(socketPath(record->pid)));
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
