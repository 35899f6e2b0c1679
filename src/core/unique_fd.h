// A file descriptor that closes itself: the one owner of a descriptor that the code opens.
#pragma once

#include <utility>

namespace karuneo {

class UniqueFd {
public:
    UniqueFd() noexcept = default;
    // Takes `fd` over; a negative value (a failed open) holds nothing.
    explicit UniqueFd(int fd) noexcept : fd_(fd < 0 ? -1 : fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    // Closes the descriptor held, if any, and takes `fd` over. errno is kept as it was, so a
    // failure can still be read after the descriptor of the failed work is closed.
    void reset(int fd = -1) noexcept;
    // Gives the descriptor up without closing it, to a new owner.
    [[nodiscard]] int release() noexcept { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

}  // namespace karuneo
