#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace kavro {

class Relatorio;

// The preview window of printed reports: pages, zoom, paging keys and printing.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);

    // Attaches the report and shows the window modally; returns when it closes.
    void Execute(Relatorio &relatorio);
    // Attaches the report without showing the window.
    void anexa(Relatorio &relatorio);

    Relatorio *relatorio() const { return relatorio_; }
    int paginaAtual() const { return pagina_; }
    int totalPaginas() const { return paginas_; }
    // Screen pixels per report unit at the current zoom.
    double escala() const { return escala_; }
    void irParaPagina(int pagina);
    void imprime(QPrinter &printer);

    enum class Zoom { LarguraPagina, PaginaInteira, Percentual };
    // The zoom list's items, in order, as the list shows them.
    static QStringList itensZoom();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gera();
    void aplicaZoom(int item);
    void desenha();
    bool teclaNaPagina(int tecla, Qt::KeyboardModifiers modificadores);
    void imprimeComDialogo();

    Relatorio *relatorio_ = nullptr;
    bool executed_ = false;
    int pagina_ = 1;
    int paginas_ = 0;
    int itemZoom_ = 0;
    double escala_ = 1;

    QScrollArea *ppViewer1;
    QLabel *pagina;
    QLabel *L_Status;
    QLineEdit *NumEdit1;
    QComboBox *AdrockComboBox1;
};

} // namespace kavro
