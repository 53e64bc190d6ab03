#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kavro::labels {

// Where a port text sends label bytes. Every sender of the module goes through resolve():
//   "GENERIC[:fragment]"       -> raw job on the CUPS printer whose name contains the fragment
//                                 ("Generic" when none is given), else the default printer
//   "PRN", "TSPRN"             -> text job on the default CUPS printer
//   "host:port", "tcp://h:p"   -> raw TCP connection (label printers listen on 9100)
//   "/dev/usb/lp0", "/dev/ttyUSB0", "/dev/serial/by-id/..."
//                              -> an existing character device (USB, parallel or serial printer)
//   any other name             -> raw job on the CUPS queue of that name
// Anything else (a path outside /dev, a Windows share, blanks inside a name) names no port,
// so typed text never becomes an arbitrary file.
struct PortaImpressora {
    enum class Tipo { SpoolRaw, SpoolTexto, Tcp, Dispositivo, FilaCups };

    Tipo tipo = Tipo::FilaCups;
    QString alvo;         // printer-name fragment, CUPS queue, device path or TCP host
    quint16 portaTcp = 0;

    static std::optional<PortaImpressora> resolve(const QString &texto);
};

// The spool printer for a name fragment: the first of the installed printers, in their listed
// order, whose name contains the fragment ignoring case; else the default printer.
QString escolheImpressora(const QStringList &impressoras, const QString &padrao, const QString &fragmento);

// Why a job did not reach the printer whole. bytesEnviados counts the bytes handed over before
// the failure (the printer may have printed part of them); 0 when the port never opened.
class FalhaPorta : public std::runtime_error {
public:
    enum class Etapa { Abertura, Escrita, Fechamento };
    FalhaPorta(Etapa etapa, const QString &detalhe, qint64 bytesEnviados = 0);

    Etapa etapa() const { return etapa_; }
    const QString &detalhe() const { return detalhe_; }
    qint64 bytesEnviados() const { return bytesEnviados_; }

private:
    Etapa etapa_;
    QString detalhe_;
    qint64 bytesEnviados_;
};

struct TemposPorta {
    int conexaoMs = 5000;      // to open a TCP connection
    int escritaMs = 30000;     // without any byte taken before a write counts as failed
    int fechamentoMs = 10000;  // for the printer to confirm the end of a TCP job
};

// Sends one whole job and returns only when the destination took every byte (a TCP printer
// acknowledged all of them, a device accepted them and closed cleanly, CUPS queued the job).
// Throws FalhaPorta otherwise. A job is never retried here.
void enviaParaPorta(const PortaImpressora &porta, const QByteArray &dados, const TemposPorta &tempos = {});

} // namespace kavro::labels
