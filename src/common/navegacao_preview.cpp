/*
 * Computes the view position a preview key leads to from the current position and the scroll
 * limits, touching no widget. Pages stay within 1..paginas and scroll positions within their
 * maxima.
 */
#include "common/navegacao_preview.h"

#include <algorithm>

namespace kavro {

PosicaoPreview navegaPreview(PosicaoPreview p, TeclaPreview tecla, bool soCtrl, const LimitesPreview &l)
{
    // Scrolls by whole steps, clamped to 0..maximoVertical; with passoVertical 20 at position 50,
    // Page Up gives 50 - 200, clamped to 0.
    const auto rolaVertical = [&](int passos) {
        p.vertical = std::clamp(p.vertical + passos * l.passoVertical, 0, l.maximoVertical);
    };
    switch (tecla) {
    case TeclaPreview::PaginaAcima:
        // Page Up first scrolls to the top of the page, and only a press made already at the top
        // turns the page; at the top of page 1 it does nothing.
        if (p.vertical != 0) {
            rolaVertical(-10);
        } else if (p.pagina > 1) {
            --p.pagina;
            p.vertical = l.maximoVertical;
        }
        break;
    case TeclaPreview::PaginaAbaixo:
        if (p.vertical != l.maximoVertical) {
            rolaVertical(10);
        } else if (p.pagina < l.paginas) {
            ++p.pagina;
            p.vertical = 0;
        }
        break;
    case TeclaPreview::Fim:
        if (soCtrl)
            p.pagina = l.paginas;
        else
            p.vertical = l.maximoVertical;
        break;
    case TeclaPreview::Inicio:
        if (soCtrl)
            p.pagina = 1;
        else
            p.vertical = 0;
        break;
    case TeclaPreview::Acima:
        rolaVertical(-1);
        break;
    case TeclaPreview::Abaixo:
        rolaVertical(1);
        break;
    case TeclaPreview::Esquerda:
        p.horizontal = std::clamp(p.horizontal - l.passoHorizontal, 0, l.maximoHorizontal);
        break;
    case TeclaPreview::Direita:
        p.horizontal = std::clamp(p.horizontal + l.passoHorizontal, 0, l.maximoHorizontal);
        break;
    }
    return p;
}

} // namespace kavro
