// Opens `count` connections to a running copy's socket and sends half a request line on each,
// as a hostile client of the same user would, then holds them for `seconds`. Prints how many it
// held and how many of those the copy has closed by then.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(argv[1]) >= sizeof address.sun_path) return 2;
    std::strcpy(address.sun_path, argv[1]);
    const int count = std::atoi(argv[2]);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));

    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);

    std::vector<pollfd> held;
    while (static_cast<int>(held.size()) < count && std::chrono::steady_clock::now() < until) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) return 1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // The copy's queue is full: it has not taken the ones before yet.
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        (void)::send(fd, "re", 2, MSG_NOSIGNAL);
        held.push_back(pollfd{fd, POLLIN, 0});
    }
    std::printf("held %zu\n", held.size());
    std::fflush(stdout);

    std::size_t closed = 0;
    while (std::chrono::steady_clock::now() < until && closed < held.size()) {
        ::poll(held.data(), held.size(), 100);
        for (pollfd& p : held) {
            char chunk[16];
            if (p.fd >= 0 && (p.revents & (POLLIN | POLLHUP)) &&
                ::recv(p.fd, chunk, sizeof chunk, MSG_DONTWAIT) <= 0) {
                ::close(p.fd);
                p.fd = -1;
                ++closed;
            }
            p.revents = 0;
        }
    }
    std::printf("closed %zu\n", closed);
    return 0;
}
