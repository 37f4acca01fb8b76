#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/Peer.h"

// The running copies of the program and the requests they send each other. Each copy listens
// on its own socket in the user's private runtime directory and leaves a record of its bundle
// there; the first copy of a bundle holds that bundle's lock for as long as it runs, so a second
// start of the same bundle knows whom to ask to reopen. Only processes of the same user are
// heard: the directory admits no one else, and each connection's peer is checked again.
// A copy quits only when asked by a copy that started after it (by start time, then pid), so two
// copies started together never both quit; asked by an older one, it asks that one to quit
// instead, so the newest always stays.
// The sockets are plain Unix stream sockets on the main loop's notifiers: Qt's local sockets
// would link its network module, whose libraries cost a resting copy more than a megabyte.
namespace platform::qt {

class Instances final : public QObject {
    Q_OBJECT
  public:
    enum class Request { reopen, quit };
    enum class Claim {
        primary,     // this copy runs; it listens for requests
        secondary,   // a copy of the same bundle runs and was asked to reopen
        unanswered,  // a copy of the same bundle runs but did not answer
    };
    struct Record {
        std::int64_t pid = 0;
        std::uint64_t startTime = 0;
        std::string bundleIdentifier;
        std::string bundlePath;
        std::string name;
    };

    Instances(std::string runtimeDirectory, std::string bundlePath,
              std::optional<std::string> bundleIdentifier, std::string name);
    ~Instances() override;

    // Registers this copy, or hands the start to the copy of the same bundle that runs.
    Claim claim();
    // Called on the main thread for each request another copy delivers.
    std::function<void(Request)> onRequest;

    // The live records, oldest first; records of processes that ended are cleared away.
    std::vector<Record> running() const;
    // Delivers `request` to the copy with that pid; true once it answered.
    bool send(std::int64_t pid, Request request, int timeoutMs = 2000) const;
    // Gives up the registration: no more requests, no record, the bundle's lock released.
    void withdraw();

    const std::string& directory() const { return directory_; }
    static std::string lockNameFor(const std::string& bundlePath);

  private:
    bool listen(const std::string& path);
    void stopListening();
    void accept();
    // Reads what a connection sent; answers and closes it once a whole line is there.
    void receive(QSocketNotifier* connection, const std::shared_ptr<std::string>& buffer,
                 const linux::Peer& peer);
    bool startedBefore(const linux::Peer& peer) const;
    // Sends `request` without waiting for the answer.
    void post(std::int64_t pid, Request request);
    std::string socketPath(std::int64_t pid) const;
    std::string recordPath(std::int64_t pid) const;
    bool tryLock();
    std::optional<std::int64_t> lockHolder() const;

    std::string directory_;
    std::string bundlePath_;
    std::optional<std::string> bundleIdentifier_;
    std::string name_;
    std::int64_t pid_;
    std::uint64_t startTime_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> listening_;
    bool registered_ = false;
};

}  // namespace platform::qt
