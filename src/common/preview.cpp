/*
 * A modal preview window for a Relatorio. anexa or Execute attaches the report, and each showing
 * lays it out once through prepara. The current page is painted into an image at the zoom scale
 * and shown in a label inside the scroll area. The page buttons, the page box and the paging keys
 * all end in irParaPagina, which clamps the page and redraws. The keys are read by an event filter
 * on the page box and turned into positions by navegaPreview, and printing goes through a print
 * dialog to imprimeRelatorio.
 */
#include "common/preview.h"

#include "common/navegacao_preview.h"
#include "common/relatorio.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro {

namespace {

// Makes an auto-raised, text-only tool button with the given object name and tooltip.
QToolButton *botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Adds an action whose shortcut works anywhere in the window. Because it is added to the widget,
// it also appears in the context menu set up in the constructor.
QAction *acao(QWidget *pai, const QString &texto, const QKeySequence &atalho)
{
    auto *a = new QAction(texto, pai);
    a->setShortcut(atalho);
    a->setShortcutContext(Qt::WindowShortcut);
    pai->addAction(a);
    return a;
}

} // namespace

// aplicaZoom picks the first three items by position. The rest must end in '%', because their
// number is read from the text.
QStringList TF_Preview::itensZoom()
{
    return {QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
            QStringLiteral("10%"),  QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
            QStringLiteral("100%"), QStringLiteral("150%")};
}

TF_Preview::TF_Preview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));

    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("Panel1"));
    barra->setAutoFillBackground(true);
    barra->setStyleSheet(QStringLiteral("#Panel1 { background: white; }"));
    auto *linhaBarra = new QHBoxLayout(barra);
    auto *B_Sair = botao(barra, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    auto *B_Imprime = botao(barra, "B_Imprime", QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    linhaBarra->addWidget(B_Sair);
    linhaBarra->addWidget(B_Imprime);
    linhaBarra->addSpacing(16);
    linhaBarra->addWidget(new QLabel(QStringLiteral("Paginação"), barra));
    auto *primeira = botao(barra, "SpeedButton3", QStringLiteral("|◀"), QStringLiteral("Primeira página"));
    auto *anterior = botao(barra, "SpeedButton4", QStringLiteral("◀"), QStringLiteral("Página anterior"));
    NumEdit1 = new QLineEdit(barra);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    // Only 1 to 999999 can be typed, and irParaPagina still clamps the number to the page count.
    NumEdit1->setValidator(new QIntValidator(1, 999999, NumEdit1));
    NumEdit1->setFixedWidth(60);
    // The filter sends this box's focus and key events to the paging logic in eventFilter.
    NumEdit1->installEventFilter(this);
    auto *proxima = botao(barra, "SpeedButton5", QStringLiteral("▶"), QStringLiteral("Próxima página"));
    auto *ultima = botao(barra, "SpeedButton6", QStringLiteral("▶|"), QStringLiteral("Última página"));
    for (QWidget *w : {static_cast<QWidget *>(primeira), static_cast<QWidget *>(anterior),
                       static_cast<QWidget *>(NumEdit1), static_cast<QWidget *>(proxima), static_cast<QWidget *>(ultima)})
        linhaBarra->addWidget(w);
    linhaBarra->addSpacing(16);
    linhaBarra->addWidget(new QLabel(QStringLiteral("Zoom"), barra));
    AdrockComboBox1 = new QComboBox(barra);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->addItems(itensZoom());
    linhaBarra->addWidget(AdrockComboBox1);
    linhaBarra->addStretch();

    ppViewer1 = new QScrollArea(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ppViewer1->setBackgroundRole(QPalette::Dark);
    pagina = new QLabel;
    pagina->setObjectName(QStringLiteral("ppPagina"));
    ppViewer1->setWidget(pagina);

    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(L_Status);

    connect(B_Sair, &QToolButton::clicked, this, &QDialog::accept);
    connect(B_Imprime, &QToolButton::clicked, this, &TF_Preview::imprimeComDialogo);
    connect(primeira, &QToolButton::clicked, this, [this] { irParaPagina(1); });
    connect(anterior, &QToolButton::clicked, this, [this] { irParaPagina(pagina_ - 1); });
    connect(proxima, &QToolButton::clicked, this, [this] { irParaPagina(pagina_ + 1); });
    connect(ultima, &QToolButton::clicked, this, [this] { irParaPagina(paginas_); });
    // Focus goes back to the page box so that the paging keys, which are read only there, work
    // again.
    connect(AdrockComboBox1, &QComboBox::activated, this, [this](int item) {
        aplicaZoom(item);
        NumEdit1->setFocus();
    });

    // The context menu shows the window's actions in the order they were added, with the
    // separators between the groups.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(acao(this, QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered, this,
            &TF_Preview::imprimeComDialogo);
    auto *separador1 = new QAction(this);
    separador1->setSeparator(true);
    addAction(separador1);
    connect(acao(this, QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G)), &QAction::triggered,
            NumEdit1, [this] { NumEdit1->setFocus(); });
    connect(acao(this, QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z)), &QAction::triggered,
            AdrockComboBox1, [this] { AdrockComboBox1->setFocus(); });
    auto *separador2 = new QAction(this);
    separador2->setSeparator(true);
    addAction(separador2);
    // Escape rejects the dialog, while the Sair button accepts it.
    connect(acao(this, QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape)), &QAction::triggered, this,
            &QDialog::reject);
    resize(900, 700);
}

void TF_Preview::Execute(Relatorio &relatorio)
{
    anexa(relatorio);
    // Opens the dialog maximized and modal, and returns when it closes.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::anexa(Relatorio &relatorio)
{
    relatorio_ = &relatorio;
    // Clearing executed_ makes the next gera lay out the newly attached report.
    executed_ = false;
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing lays the report out again and returns to the page-width zoom.
    executed_ = false;
    AdrockComboBox1->setCurrentIndex(0);
    itemZoom_ = 0;
    gera();
    NumEdit1->setFocus();
}

// Lays the report out once per showing.
void TF_Preview::gera()
{
    // executed_ stops repeated calls, such as one on each focus of the page box, from calling
    // prepara again.
    if (executed_ || !relatorio_)
        return;
    executed_ = true;
    // prepara gives the page count. With 0 pages, desenha and irParaPagina do nothing.
    paginas_ = relatorio_->prepara();
    pagina_ = 1;
    aplicaZoom(itemZoom_);
}

void TF_Preview::aplicaZoom(int item)
{
    itemZoom_ = item;
    if (!relatorio_)
        return;
    const QSizeF tamanho = relatorio_->tamanhoPagina();
    // Page sizes are in 0.1 mm, so at 96 dpi a page 2100 units wide is 794 pixels at 100%.
    const double normal = logicalDpiX() / 254.0; // pixels per 0.1 mm at 100%
    // 24 pixels are taken off the visible area in each direction before the page is fitted.
    const QSize visivel = ppViewer1->viewport()->size() - QSize(24, 24);
    switch (item) {
    case 0:
        escala_ = visivel.width() / tamanho.width();
        break;
    case 1:
        escala_ = qMin(visivel.width() / tamanho.width(), visivel.height() / tamanho.height());
        break;
    case 2:
        escala_ = normal;
        break;
    default:
        // Items from 3 on are scaled from their text: "50%" loses its last character, reads as 50
        // and gives half the normal scale.
        escala_ = normal * itensZoom().at(item).chopped(1).toInt() / 100.0;
        break;
    }
    desenha();
}

void TF_Preview::irParaPagina(int numero)
{
    if (!relatorio_ || paginas_ == 0)
        return;
    // Any number is clamped to 1..paginas_. 0, which includes an empty page box, gives page 1, and
    // 999 on 12 pages gives 12.
    pagina_ = qBound(1, numero, paginas_);
    desenha();
}

void TF_Preview::desenha()
{
    if (!relatorio_ || paginas_ == 0)
        return;
    // The image is the page size times the scale, so the label and the scroll bars follow the
    // zoom.
    const QSize tamanho = (relatorio_->tamanhoPagina() * escala_).toSize();
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter painter(&imagem);
    // The report is given the whole image as its drawing area.
    desenhaPaginaEm(*relatorio_, pagina_, painter, QRectF(QPointF(0, 0), QSizeF(tamanho)));
    painter.end();
    pagina->setPixmap(QPixmap::fromImage(imagem));
    pagina->resize(tamanho);
    // The page box and the status line are rewritten on every draw, which replaces any typed
    // number not yet confirmed.
    NumEdit1->setText(QString::number(pagina_));
    L_Status->setText(QStringLiteral("Página %1 de %2").arg(pagina_).arg(paginas_));
}

bool TF_Preview::teclaNaPagina(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Enter in the page box goes to the typed page.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        irParaPagina(NumEdit1->text().toInt());
        return true;
    }
    static const QHash<int, TeclaPreview> teclas = {
        {Qt::Key_PageUp, TeclaPreview::PaginaAcima}, {Qt::Key_PageDown, TeclaPreview::PaginaAbaixo},
        {Qt::Key_End, TeclaPreview::Fim},           {Qt::Key_Home, TeclaPreview::Inicio},
        {Qt::Key_Up, TeclaPreview::Acima},          {Qt::Key_Down, TeclaPreview::Abaixo},
        {Qt::Key_Left, TeclaPreview::Esquerda},     {Qt::Key_Right, TeclaPreview::Direita}};
    const auto t = teclas.constFind(tecla);
    // Keys that are not mapped return false, so the line edit still gets digits and editing keys.
    if (t == teclas.cend())
        return false;
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    // Only Ctrl counts, apart from the keypad flag. With Ctrl+Shift, Home and End move within the
    // page instead of to the first or last page.
    const bool soCtrl = (modificadores & ~Qt::KeypadModifier) == Qt::ControlModifier;
    // The limits come from the scroll bars as they are now, before any page change.
    const PosicaoPreview nova =
        navegaPreview({pagina_, vertical->value(), horizontal->value()}, *t, soCtrl,
                      {paginas_, vertical->maximum(), vertical->singleStep(), horizontal->maximum(), horizontal->singleStep()});
    // The new page is drawn first, and both scroll positions are set after it.
    if (nova.pagina != pagina_)
        irParaPagina(nova.pagina);
    vertical->setValue(nova.vertical);
    horizontal->setValue(nova.horizontal);
    return true;
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NumEdit1) {
        // When focus enters the box, the report is laid out if this showing has not done so yet;
        // when focus leaves, the view goes to the typed page.
        if (event->type() == QEvent::FocusIn)
            gera();
        else if (event->type() == QEvent::FocusOut)
            irParaPagina(NumEdit1->text().toInt());
        else if (event->type() == QEvent::KeyPress) {
            auto *tecla = static_cast<QKeyEvent *>(event);
            // The key event is consumed exactly when teclaNaPagina handled it.
            return teclaNaPagina(tecla->key(), tecla->modifiers());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::imprime(QPrinter &printer)
{
    if (relatorio_)
        imprimeRelatorio(*relatorio_, printer);
}

void TF_Preview::imprimeComDialogo()
{
    if (!relatorio_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialogo(&printer, this);
    // The report is printed only when the dialog is accepted.
    if (dialogo.exec() == QDialog::Accepted)
        imprime(printer);
}

} // namespace kavro
