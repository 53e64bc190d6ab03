/*
 * Writes the .xlsx format through libxlsxwriter. The constructor creates the workbook, one
 * worksheet and the bold, date and date-time formats, and each cell call goes straight to the
 * worksheet. grava closes the workbook, and that is when the file is written. Paths are passed as
 * local 8-bit text and cell texts as UTF-8.
 */
#include "common/erro.h"
#include "common/planilha.h"

#include <QFile>
#include <xlsxwriter.h>

namespace kavro {

EscritorPlanilha::~EscritorPlanilha() = default;

namespace {

class PlanilhaXlsx : public EscritorPlanilha {
public:
    // The path is kept as local 8-bit bytes because workbook_new takes a char path, and the
    // destructor reuses it to remove the file.
    explicit PlanilhaXlsx(const QString &arquivo) : arquivo_(arquivo.toLocal8Bit())
    {
        // A null result means libxlsxwriter could not create the workbook; the constructor then
        // throws, so no object is left.
        livro_ = workbook_new(arquivo_.constData());
        if (!livro_)
            throw Erro(QStringLiteral("Não foi possível criar o arquivo %1.").arg(arquivo));
        folha_ = workbook_add_worksheet(livro_, nullptr);
        negrito_ = workbook_add_format(livro_);
        format_set_bold(negrito_);
        formatoData_ = workbook_add_format(livro_);
        format_set_num_format(formatoData_, "dd/mm/yyyy");
        formatoDataHora_ = workbook_add_format(livro_);
        format_set_num_format(formatoDataHora_, "dd/mm/yyyy hh:mm:ss");
    }
    ~PlanilhaXlsx() override
    {
        // Not saved (the export failed half-way): free the workbook and leave no file behind.
        if (livro_) {
            workbook_close(livro_);
            QFile::remove(QString::fromLocal8Bit(arquivo_));
        }
    }

    void titulo(int linha, int coluna, const QString &texto) override
    {
        worksheet_write_string(folha_, linha, coluna, texto.toUtf8().constData(), negrito_);
    }
    void texto(int linha, int coluna, const QString &texto) override
    {
        worksheet_write_string(folha_, linha, coluna, texto.toUtf8().constData(), nullptr);
    }
    void numero(int linha, int coluna, double valor) override
    {
        worksheet_write_number(folha_, linha, coluna, valor, nullptr);
    }
    void data(int linha, int coluna, const QDateTime &valor) override
    {
        // Milliseconds are carried into the fractional seconds.
        lxw_datetime dt{valor.date().year(), valor.date().month(), valor.date().day(), valor.time().hour(),
                        valor.time().minute(), valor.time().second() + valor.time().msec() / 1000.0};
        // A time of exactly midnight picks the date-only format.
        worksheet_write_datetime(folha_, linha, coluna, &dt,
                                 valor.time() == QTime(0, 0) ? formatoData_ : formatoDataHora_);
    }
    void larguraColuna(int coluna, double caracteres) override
    {
        worksheet_set_column(folha_, coluna, coluna, caracteres, nullptr);
    }
    void grava() override
    {
        // workbook_close frees the workbook whether or not it succeeds, so livro_ is cleared
        // before the check. The destructor then neither closes the workbook again nor removes the
        // file.
        const lxw_error erro = workbook_close(livro_);
        livro_ = nullptr;
        if (erro != LXW_NO_ERROR)
            throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(QString::fromLocal8Bit(arquivo_), QString::fromUtf8(lxw_strerror(erro))));
    }
    int maximoLinhas() const override { return LXW_ROW_MAX; }

private:
    QByteArray arquivo_;
    lxw_workbook *livro_ = nullptr;
    lxw_worksheet *folha_ = nullptr;
    lxw_format *negrito_ = nullptr;
    lxw_format *formatoData_ = nullptr;
    lxw_format *formatoDataHora_ = nullptr;
};

} // namespace

std::unique_ptr<EscritorPlanilha> planilhaXlsx(const QString &arquivo) { return std::make_unique<PlanilhaXlsx>(arquivo); }

} // namespace kavro
