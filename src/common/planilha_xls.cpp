// The .xls writer: a BIFF8 workbook stream with one worksheet, stored as the single stream
// "Workbook" of a compound document (sectors of 512 bytes).

#include "common/erro.h"
#include "common/planilha.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <map>

namespace kavro {

namespace {

// Little-endian record bytes.
class Bytes {
public:
    // Each method appends to dados and returns the object, so a record body is built by chaining
    // calls.
    Bytes &u8(quint8 v)
    {
        dados.append(char(v));
        return *this;
    }
    Bytes &u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        dados.append(b, 2);
        return *this;
    }
    Bytes &u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        dados.append(b, 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        dados.append(b, 8);
        return *this;
    }
    Bytes &utf16(const QString &s)
    {
        for (QChar c : s)
            u16(c.unicode());
        return *this;
    }
    // Unicode string with a one-byte (short) or two-byte length, always stored as UTF-16.
    Bytes &texto(const QString &s, bool curto)
    {
        // The length counts characters, not bytes. The flag byte 1 that follows marks every
        // character as two bytes.
        curto ? u8(quint8(s.size())) : u16(quint16(s.size()));
        return u8(1).utf16(s);
    }
    QByteArray dados;
};

// Appends one record to the stream: a two-byte type, a two-byte body length, then the body.
void registro(QByteArray &fluxo, quint16 tipo, const Bytes &corpo)
{
    Bytes cabecalho;
    cabecalho.u16(tipo).u16(quint16(corpo.dados.size()));
    fluxo += cabecalho.dados + corpo.dados;
}

// These are the XF indices the cells refer to. They match the order of the XF records written in
// fluxoBiff: fifteen style records fill 0 to 14, and these four come right after them.
constexpr int XfGeral = 15, XfData = 16, XfTitulo = 17, XfDataHora = 18;
// These numbers are given to the two custom number formats written in the globals, and the date
// XFs refer to them.
constexpr quint16 FormatoData = 164, FormatoDataHora = 165;

Bytes bof(quint16 tipo)
{
    Bytes b;
    b.u16(0x0600).u16(tipo).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    return b;
}

Bytes fonte(bool negrito)
{
    Bytes b;
    // Bold is told twice: by the weight, and by the flag that older readers look at.
    b.u16(200).u16(negrito ? 1 : 0).u16(0x7FFF).u16(negrito ? 700 : 400).u16(0).u8(0).u8(0).u8(0).u8(0).texto(QStringLiteral("Arial"), true);
    return b;
}

Bytes xf(quint16 fonte, quint16 formato, bool estilo)
{
    Bytes b;
    b.u16(fonte).u16(formato).u16(estilo ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0).u8(estilo ? 0x00 : 0xF8);
    b.u32(0).u32(0).u16(0x20C0);
    return b;
}

// The workbook stream: globals, then the sheet.
QByteArray fluxoBiff(const std::map<std::pair<int, int>, Bytes> &celulas, const std::map<int, double> &larguras,
                     int linhas, int colunas)
{
    QByteArray globais;
    registro(globais, 0x0809, bof(0x0005));
    registro(globais, 0x0042, Bytes().u16(0x04B0)); // code page: UTF-16
    registro(globais, 0x003D, Bytes().u16(0).u16(0).u16(0x3000).u16(0x2000).u16(0x38).u16(0).u16(0).u16(1).u16(0x258));
    // The fifth font record written is the bold one, so it becomes font index 5, which the title
    // XF uses.
    for (int i = 0; i < 5; ++i) // indices 0, 1, 2, 3 and 5: index 4 does not exist in the format
        registro(globais, 0x0031, fonte(i == 4));
    registro(globais, 0x041E, Bytes().u16(FormatoData).texto(QStringLiteral("dd/mm/yyyy"), false));
    registro(globais, 0x041E, Bytes().u16(FormatoDataHora).texto(QStringLiteral("dd/mm/yyyy hh:mm:ss"), false));
    for (int i = 0; i < 15; ++i)
        registro(globais, 0x00E0, xf(0, 0, true));
    registro(globais, 0x00E0, xf(0, 0, false));
    registro(globais, 0x00E0, xf(0, FormatoData, false));
    registro(globais, 0x00E0, xf(5, 0, false));
    registro(globais, 0x00E0, xf(0, FormatoDataHora, false));
    registro(globais, 0x0293, Bytes().u16(0x8000).u8(0).u8(0xFF));
    const QString nomeFolha = QStringLiteral("Planilha1");
    // The record's size adds up as follows: a header of 4, a stream offset of 4, two one-byte
    // fields, the string's length and flag bytes (2), and two bytes for each character of the
    // name.
    const int tamanhoFolhas = 4 + 4 + 1 + 1 + 2 + 2 * int(nomeFolha.size()); // the BOUNDSHEET8 record
    const int tamanhoEof = 4;
    // The sheet's BOF starts right after this record and the end record of the globals, so its
    // offset is the size of the globals so far plus both of them.
    const quint32 inicioFolha = quint32(globais.size() + tamanhoFolhas + tamanhoEof);
    registro(globais, 0x0085, Bytes().u32(inicioFolha).u8(0).u8(0).texto(nomeFolha, true));
    registro(globais, 0x000A, Bytes());

    QByteArray folha;
    registro(folha, 0x0809, bof(0x0010));
    // The width is stored in 1/256 of a character after it is clamped to 1..255 characters; 10.5
    // characters gives 2688.
    for (const auto &[coluna, largura] : larguras)
        registro(folha, 0x007D, Bytes().u16(quint16(coluna)).u16(quint16(coluna)).u16(quint16(qBound(1.0, largura, 255.0) * 256))
                                     .u16(XfGeral).u16(0).u16(0));
    // Rows and columns are given as first used and one past the last used, as counted by ocupa. An
    // empty sheet gives 0 and 0.
    registro(folha, 0x0200, Bytes().u32(0).u32(quint32(linhas)).u16(0).u16(quint16(colunas)).u16(0));
    // The map is ordered by row and then by column, so the cell records come out sorted, with one
    // record per cell.
    for (const auto &[posicao, corpo] : celulas) {
        (void)posicao;
        folha += corpo.dados;
    }
    registro(folha, 0x023E, Bytes().u16(0x06B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0));
    registro(folha, 0x000A, Bytes());
    return globais + folha;
}

constexpr quint32 Livre = 0xFFFFFFFF, FimCadeia = 0xFFFFFFFE, SetorFat = 0xFFFFFFFD, SetorDifat = 0xFFFFFFFC;
constexpr int Setor = 512;

Bytes entradaDiretorio(const QString &nome, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho)
{
    Bytes b;
    b.utf16(nome);
    // The name is written as UTF-16 and padded with zeros to a 64-byte field. The length that
    // follows counts bytes including a closing zero character, so "Root Entry" gives 22 and an
    // unused entry gives 0.
    b.dados.append(64 - b.dados.size(), '\0');
    b.u16(nome.isEmpty() ? 0 : quint16((nome.size() + 1) * 2)).u8(tipo).u8(1).u32(Livre).u32(Livre).u32(filho);
    b.dados.append(16 + 4 + 16, '\0'); // class id, state bits, times
    b.u32(inicio).u32(tamanho).u32(0);
    return b;
}

// The compound document holding one stream named "Workbook".
QByteArray documentoComposto(QByteArray fluxo)
{
    // Streams under 4096 bytes would go to the mini stream; padding keeps this one regular.
    const int tamanho = qMax(4096, int((fluxo.size() + Setor - 1) / Setor * Setor));
    // The stream is padded to whole sectors and to at least 4096 bytes; 5000 bytes become 5120,
    // which is ten sectors.
    fluxo.append(tamanho - fluxo.size(), '\0');
    const int setoresFluxo = tamanho / Setor;
    // The FAT must cover its own sectors, the DIFAT sectors, the directory sector and the stream,
    // so the counts are iterated until they stop changing. One FAT sector holds 128 four-byte
    // entries, the header lists up to 109 FAT sectors, and each DIFAT sector lists 127 more. For
    // example, 20 stream sectors give a total of 22, so one FAT sector and no DIFAT.
    int fat = 1, difat = 0;
    forever {
        const int total = fat + difat + 1 + setoresFluxo;
        const int novoFat = (total + 127) / 128;
        const int novoDifat = novoFat > 109 ? (novoFat - 109 + 126) / 127 : 0;
        if (novoFat == fat && novoDifat == difat)
            break;
        fat = novoFat;
        difat = novoDifat;
    }
    // The sectors are laid out as FAT, then DIFAT, then one directory sector, then the stream.
    // With one FAT sector, the directory is sector 1 and the stream starts at sector 2.
    const quint32 setorDiretorio = quint32(fat + difat);
    const quint32 inicioFluxo = setorDiretorio + 1;

    Bytes tabela; // the FAT
    for (int i = 0; i < fat; ++i)
        tabela.u32(SetorFat);
    for (int i = 0; i < difat; ++i)
        tabela.u32(SetorDifat);
    // The directory's chain is this single sector.
    tabela.u32(FimCadeia);
    for (int i = 0; i < setoresFluxo; ++i)
        tabela.u32(i + 1 < setoresFluxo ? inicioFluxo + i + 1 : FimCadeia);
    // The unused entries up to the end of the last FAT sector are marked free.
    while (tabela.dados.size() < fat * Setor)
        tabela.u32(Livre);

    // The header fills exactly one 512-byte sector and takes no sector number; sector 0 is the
    // first sector after it.
    Bytes cabecalho;
    cabecalho.dados = QByteArray::fromHex("D0CF11E0A1B11AE1");
    cabecalho.dados.append(16, '\0');
    cabecalho.u16(0x003E).u16(0x0003).u16(0xFFFE).u16(9).u16(6);
    cabecalho.dados.append(6, '\0');
    cabecalho.u32(0).u32(quint32(fat)).u32(setorDiretorio).u32(0).u32(4096).u32(FimCadeia).u32(0);
    cabecalho.u32(difat ? quint32(fat) : FimCadeia).u32(quint32(difat));
    // The first 109 FAT sector indices are kept in the header, and any others go to the DIFAT
    // sectors.
    for (int i = 0; i < 109; ++i)
        cabecalho.u32(i < fat ? quint32(i) : Livre);

    Bytes setoresDifat;
    for (int d = 0; d < difat; ++d) {
        for (int i = 0; i < 127; ++i) {
            const int indice = 109 + d * 127 + i;
            setoresDifat.u32(indice < fat ? quint32(indice) : Livre);
        }
        // The last entry of each DIFAT sector chains to the next DIFAT sector, which lies right
        // after it.
        setoresDifat.u32(d + 1 < difat ? quint32(fat + d + 1) : FimCadeia);
    }

    Bytes diretorio;
    // Four 128-byte entries fill the directory sector: the root, whose child is entry 1, then the
    // Workbook stream, then two empty entries.
    diretorio.dados += entradaDiretorio(QStringLiteral("Root Entry"), 5, 1, FimCadeia, 0).dados;
    diretorio.dados += entradaDiretorio(QStringLiteral("Workbook"), 2, Livre, inicioFluxo, quint32(tamanho)).dados;
    diretorio.dados += entradaDiretorio(QString(), 0, Livre, 0, 0).dados;
    diretorio.dados += entradaDiretorio(QString(), 0, Livre, 0, 0).dados;

    return cabecalho.dados + tabela.dados + setoresDifat.dados + diretorio.dados + fluxo;
}

double serialExcel(const QDateTime &valor)
{
    // The serial is the whole days since the base date plus the time of day as a fraction; noon
    // adds 0.5.
    const qint64 dias = QDate(1899, 12, 30).daysTo(valor.date());
    return double(dias) + valor.time().msecsSinceStartOfDay() / 86400000.0;
}

class PlanilhaXls : public EscritorPlanilha {
public:
    explicit PlanilhaXls(const QString &arquivo) : arquivo_(arquivo) {}

    void titulo(int linha, int coluna, const QString &t) override { label(linha, coluna, t, XfTitulo); }
    void texto(int linha, int coluna, const QString &t) override { label(linha, coluna, t, XfGeral); }
    void numero(int linha, int coluna, double valor) override { number(linha, coluna, valor, XfGeral); }
    void data(int linha, int coluna, const QDateTime &valor) override
    {
        // A time of exactly midnight is shown as a date alone.
        number(linha, coluna, serialExcel(valor), valor.time() == QTime(0, 0) ? XfData : XfDataHora);
    }
    void larguraColuna(int coluna, double caracteres) override { larguras_[coluna] = caracteres; }
    void grava() override
    {
        QSaveFile arquivo(arquivo_);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file in place.
        if (!arquivo.open(QIODevice::WriteOnly)
            || arquivo.write(documentoComposto(fluxoBiff(celulas_, larguras_, linhas_, colunas_))) < 0 || !arquivo.commit())
            throw Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo_, arquivo.errorString()));
    }
    int maximoLinhas() const override { return 65536; }

private:
    void ocupa(int linha, int coluna)
    {
        // Keeps the sheet's extent as one past the highest row and column written.
        linhas_ = qMax(linhas_, linha + 1);
        colunas_ = qMax(colunas_, coluna + 1);
    }
    void label(int linha, int coluna, const QString &t, int xfIndice)
    {
        ocupa(linha, coluna);
        Bytes corpo;
        // Texts are cut to 255 characters before they are stored.
        corpo.u16(quint16(linha)).u16(quint16(coluna)).u16(quint16(xfIndice)).texto(t.left(255), false);
        Bytes r;
        r.u16(0x0204).u16(quint16(corpo.dados.size()));
        r.dados += corpo.dados;
        // Writing the same cell again replaces its earlier record.
        celulas_[{linha, coluna}] = r;
    }
    void number(int linha, int coluna, double valor, int xfIndice)
    {
        ocupa(linha, coluna);
        Bytes r;
        // The body length is 14: row, column and XF take two bytes each, and the value takes
        // eight.
        r.u16(0x0203).u16(14).u16(quint16(linha)).u16(quint16(coluna)).u16(quint16(xfIndice)).f64(valor);
        celulas_[{linha, coluna}] = r;
    }

    QString arquivo_;
    std::map<std::pair<int, int>, Bytes> celulas_; // whole records, in row then column order
    std::map<int, double> larguras_;
    int linhas_ = 0;
    int colunas_ = 0;
};

} // namespace

std::unique_ptr<EscritorPlanilha> planilhaXls(const QString &arquivo) { return std::make_unique<PlanilhaXls>(arquivo); }

} // namespace kavro
