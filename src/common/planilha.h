#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

namespace kavro {

// A spreadsheet file written cell by cell: the grid export's two formats behind one face.
class EscritorPlanilha {
public:
    virtual ~EscritorPlanilha();
    virtual void titulo(int linha, int coluna, const QString &texto) = 0; // bold header cell
    virtual void texto(int linha, int coluna, const QString &texto) = 0;
    virtual void numero(int linha, int coluna, double valor) = 0;
    virtual void data(int linha, int coluna, const QDateTime &valor) = 0;
    virtual void larguraColuna(int coluna, double caracteres) = 0;
    // Writes the file; throws Erro when it cannot.
    virtual void grava() = 0;
    // The most rows the format holds, the header row included.
    virtual int maximoLinhas() const = 0;
};

// Office Open XML workbook (.xlsx).
std::unique_ptr<EscritorPlanilha> planilhaXlsx(const QString &arquivo);
// Excel 97-2003 workbook (.xls): BIFF8 records in a compound document. Texts longer than 255
// characters are cut to 255, the format's limit for a cell written this way.
std::unique_ptr<EscritorPlanilha> planilhaXls(const QString &arquivo);

} // namespace kavro
