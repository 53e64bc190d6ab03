#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace kavro {

// A refusal or failure of the module with a text for the user, exactly as the user reads it.
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString &mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The silent stop: the current handler is abandoned without a message (the user has already
// been told, or there is nothing to say).
struct Abort : std::exception {
    const char *what() const noexcept override { return "Abort"; }
};

} // namespace kavro
