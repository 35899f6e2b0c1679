#include "core/unique_fd.h"

#include <unistd.h>

#include <cerrno>

namespace karuneo {

void UniqueFd::reset(int fd) noexcept {
    if (fd_ >= 0) {
        const int saved = errno;
        // Not retried on EINTR: Linux has released the descriptor whatever close answers, and a
        // second close could hit a descriptor that another thread has opened meanwhile.
        ::close(fd_);
        errno = saved;
    }
    fd_ = fd < 0 ? -1 : fd;
}

}  // namespace karuneo
