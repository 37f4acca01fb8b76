// Forced before every shared source by scripts/check-macos.sh: this machine's C library declares
// Linux-only names that macOS does not have, so a call to one would compile here and break the
// Mac build. The C library's headers are read first (the standard library, Qt and GoogleTest
// include them again, to no effect), then each name is made an error wherever it is used after
// this point.
#pragma once

#include <arpa/inet.h>
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <glob.h>
#include <grp.h>
#include <langinfo.h>
#include <libgen.h>
#include <limits.h>
#include <locale.h>
#include <malloc.h>
#include <math.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/sendfile.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/time.h>
#include <sys/timerfd.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <syslog.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

// Names that are macros here are undefined first: poisoning a defined macro is itself a warning.
#undef SOCK_CLOEXEC
#undef SOCK_NONBLOCK
#undef MSG_NOSIGNAL
#undef MSG_CMSG_CLOEXEC
#undef SO_PEERCRED
#undef SCM_CREDENTIALS
#undef O_PATH
#undef O_TMPFILE
#undef O_DIRECT
#undef O_NOATIME
#undef O_LARGEFILE
#undef CLOCK_BOOTTIME
#undef CLOCK_REALTIME_COARSE
#undef CLOCK_MONOTONIC_COARSE
#undef TEMP_FAILURE_RETRY
#undef F_SETPIPE_SZ
#undef F_GETPIPE_SZ
#undef MAP_POPULATE
#undef MREMAP_MAYMOVE
#undef EPOLLIN
#undef EPOLLOUT
#undef IN_CLOEXEC
#undef IN_NONBLOCK
#undef EFD_CLOEXEC
#undef EFD_NONBLOCK
#undef SFD_CLOEXEC
#undef SFD_NONBLOCK
#undef TFD_CLOEXEC
#undef TFD_NONBLOCK
#undef PR_SET_PDEATHSIG
#undef PR_SET_NAME
#undef SO_PASSCRED
#undef AF_NETLINK

// Sockets and descriptors: macOS sets close-on-exec and non-blocking with fcntl, and has
// SO_NOSIGPIPE and LOCAL_PEERCRED where Linux has flags and SO_PEERCRED.
#pragma GCC poison SOCK_CLOEXEC SOCK_NONBLOCK MSG_NOSIGNAL MSG_CMSG_CLOEXEC SO_PEERCRED
#pragma GCC poison SCM_CREDENTIALS accept4 pipe2 dup3 O_PATH O_TMPFILE O_DIRECT O_NOATIME
#pragma GCC poison O_LARGEFILE F_SETPIPE_SZ F_GETPIPE_SZ SO_PASSCRED ucred AF_NETLINK ppoll
#pragma GCC poison recvmmsg sendmmsg close_range getdents64
// Linux's descriptors for events, signals, timers, files and processes.
#pragma GCC poison epoll_create epoll_create1 epoll_ctl epoll_wait epoll_pwait EPOLLIN EPOLLOUT
#pragma GCC poison inotify_init inotify_init1 inotify_add_watch inotify_rm_watch IN_CLOEXEC
#pragma GCC poison IN_NONBLOCK signalfd SFD_CLOEXEC SFD_NONBLOCK eventfd eventfd_read
#pragma GCC poison eventfd_write EFD_CLOEXEC EFD_NONBLOCK timerfd_create timerfd_settime
#pragma GCC poison timerfd_gettime TFD_CLOEXEC TFD_NONBLOCK memfd_create pidfd_open
#pragma GCC poison pidfd_send_signal pidfd_getfd
// Process control and identity.
#pragma GCC poison prctl PR_SET_PDEATHSIG PR_SET_NAME gettid execvpe clearenv secure_getenv
#pragma GCC poison program_invocation_name program_invocation_short_name get_current_dir_name
#pragma GCC poison canonicalize_file_name euidaccess sched_getaffinity sched_setaffinity
#pragma GCC poison sched_getcpu prlimit sysinfo get_nprocs mallinfo malloc_usable_size
// Clocks: macOS has CLOCK_MONOTONIC (which counts sleep there) and CLOCK_UPTIME_RAW.
#pragma GCC poison CLOCK_BOOTTIME CLOCK_REALTIME_COARSE CLOCK_MONOTONIC_COARSE
// Files and memory: macOS's extended-attribute calls take other arguments, and it has none of
// the rest.
#pragma GCC poison getxattr setxattr listxattr removexattr lgetxattr lsetxattr llistxattr
#pragma GCC poison lremovexattr fgetxattr fsetxattr flistxattr fremovexattr sendfile
#pragma GCC poison tee vmsplice copy_file_range fallocate posix_fallocate posix_fadvise syncfs
#pragma GCC poison sync_file_range renameat2 statx mremap MREMAP_MAYMOVE MAP_POPULATE
#pragma GCC poison getrandom
// GNU extensions of the C library; qsort_r takes its arguments in another order on macOS.
#pragma GCC poison TEMP_FAILURE_RETRY strchrnul mempcpy memrchr rawmemchr versionsort qsort_r
