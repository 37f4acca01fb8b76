// Sends one request line to a running copy's socket and prints its answer; exits 0 on "ok".
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(argv[1]) >= sizeof address.sun_path) return 2;
    std::strcpy(address.sun_path, argv[1]);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 1;
    const std::string line = std::string(argv[2]) + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    char answer[16] = {};
    const ssize_t got = ::read(fd, answer, sizeof answer - 1);
    ::close(fd);
    std::fputs(answer, stdout);
    return got == 3 && std::strcmp(answer, "ok\n") == 0 ? 0 : 1;
}
