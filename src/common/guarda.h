#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace kavro {

// Every event handler of the module runs through Guarda: the silent stop (Abort) ends the
// handler quietly; any other exception goes to the installed handler (F_Erro.Translate once
// DBSync ran). Nothing escapes into the event loop. Returns true when the handler completed.
bool Guarda(const std::function<void()> &handler) noexcept;

// What an exception says to the user: the message of an Erro, the server's text of a DbError
// (with its detail), what() otherwise.
QString mensagemDaExcecao(const std::exception &e);

using TratadorExcecao = std::function<void(const QString &mensagem)>;
// Installs the handler of unhandled exceptions; an empty one restores the default, which
// writes the message to the log.
void instalaTratadorExcecao(TratadorExcecao tratador);

} // namespace kavro
