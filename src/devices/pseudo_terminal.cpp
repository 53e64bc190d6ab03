/*
 * Opens a non-blocking pseudo-terminal master, grants and unlocks it and gets the slave's path. If
 * any of these steps fails, it records strerror, closes the master and stays invalid. It then
 * opens the slave itself and switches it to raw mode, but a failure there still leaves the object
 * valid.
 */
#include "devices/pseudo_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kavro {

PseudoTerminal::PseudoTerminal()
{
    mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char nome[128] = {};
    if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0
        || ::ptsname_r(mestre_, nome, sizeof nome) != 0) {
        erro_ = QString::fromLocal8Bit(std::strerror(errno));
        if (mestre_ >= 0)
            ::close(mestre_);
        mestre_ = -1;
        return;
    }
    caminho_ = QString::fromLocal8Bit(nome);
    escravo_ = ::open(nome, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (escravo_ >= 0) {
        termios t{};
        if (::tcgetattr(escravo_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(escravo_, TCSANOW, &t);
        }
    }
}

PseudoTerminal::~PseudoTerminal()
{
    if (escravo_ >= 0)
        ::close(escravo_);
    if (mestre_ >= 0)
        ::close(mestre_);
}

qint64 PseudoTerminal::escreve(const QByteArray &bytes)
{
    if (mestre_ < 0)
        return -1;
    const ssize_t n = ::write(mestre_, bytes.constData(), size_t(bytes.size()));
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    return n;
}

} // namespace kavro
