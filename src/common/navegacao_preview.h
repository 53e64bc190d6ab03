#pragma once

namespace kavro {

// The paging keys of the report preview, as a rule apart from the window: where a key takes
// the view, given the page shown and the positions of the scroll bars.
enum class TeclaPreview { PaginaAcima, PaginaAbaixo, Fim, Inicio, Acima, Abaixo, Esquerda, Direita };

struct PosicaoPreview {
    int pagina = 1;
    int vertical = 0;   // scroll position, 0 = top of the page
    int horizontal = 0;
    bool operator==(const PosicaoPreview &) const = default;
};

struct LimitesPreview {
    int paginas = 1;
    int maximoVertical = 0; // the bottom of a page
    int passoVertical = 1;
    int maximoHorizontal = 0;
    int passoHorizontal = 1;
};

// Page Up/Down scroll ten steps, and past the top or bottom turn to the previous page at its
// bottom or the next page at its top; Ctrl+Home/End go to the first/last page, Home/End alone
// to the top/bottom of the page; arrows scroll one step.
PosicaoPreview navegaPreview(PosicaoPreview posicao, TeclaPreview tecla, bool soCtrl, const LimitesPreview &limites);

} // namespace kavro
