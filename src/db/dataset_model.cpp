/*
 * Presents a Dataset to Qt views as a flat table model that hands rows over in batches of Lote:
 * rowCount reports only carregadas_, and fetchMore grows it as the view scrolls. An observer
 * registered in the constructor turns dataset events into model resets, row inserts, row removals
 * and dataChanged, and the destructor removes it. Display text goes through formataValor, which
 * applies per-field formats and the decimal and thousands separators shared by the whole process.
 */
#include "db/dataset_model.h"

#include "db/dataset.h"
#include "db/values.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace kavro::db {

namespace {

// These separators are shared by every formatting call; defineSeparadores changes them for all
// models at once.
QChar decimal_ = QLatin1Char(',');
QChar milhar_ = QLatin1Char('.');

QString formataNumero(double valor, const QString &formato)
{
    // Leading characters outside "#0,." form a literal prefix that is kept in front of the number.
    int inicio = 0;
    while (inicio < formato.size() && !QStringLiteral("#0,.").contains(formato[inicio]))
        ++inicio;
    const QString prefixo = formato.left(inicio);
    const QString padrao = formato.mid(inicio);
    const int ponto = padrao.indexOf(QLatin1Char('.'));
    // The decimal count includes every 0 or # after the point, and the two are treated alike.
    const int decimais = ponto < 0 ? 0 : int(std::count_if(padrao.begin() + ponto + 1, padrao.end(), [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#');
    }));
    // A comma before the point turns on thousands grouping.
    const bool agrupa = padrao.left(ponto < 0 ? padrao.size() : ponto).contains(QLatin1Char(','));
    // Example: "R$ #,##0.00" with 1234.5 gives prefix "R$ ", 2 decimals and grouping; "1234.50"
    // splits into "1234" and "50", grouping makes "1.234", and the result is "R$ 1.234,50" with
    // the default separators.
    QString texto = QString::number(std::abs(valor), 'f', decimais);
    QString inteira = texto.section(QLatin1Char('.'), 0, 0);
    const QString fracao = texto.section(QLatin1Char('.'), 1);
    if (agrupa)
        for (int i = inteira.size() - 3; i > 0; i -= 3)
            inteira.insert(i, milhar_);
    QString resultado = inteira;
    if (decimais > 0)
        resultado += decimal_ + fracao;
    // The sign is added only when the rounded number is not zero: -0.004 with 2 decimals is below
    // 0.005, so it prints "0,00" and not "-0,00".
    if (valor < 0 && std::abs(valor) >= 0.5 * std::pow(10.0, -decimais))
        resultado.prepend(QLatin1Char('-'));
    return prefixo + resultado;
}

// "dd/mm/yyyy hh:nn:ss" -> Qt's "dd/MM/yyyy HH:mm:ss".
QString formatoQtDeData(const QString &formato)
{
    const QString f = formato.toLower();
    QString qt;
    bool aposHora = false;
    // The format is read in runs of one repeated letter, and each run is mapped as a whole.
    for (int i = 0; i < f.size();) {
        const QChar c = f[i];
        int j = i;
        while (j < f.size() && f[j] == c)
            ++j;
        const int n = j - i;
        i = j;
        if (c == QLatin1Char('h')) {
            qt += QString(n, QLatin1Char('H'));
            aposHora = true;
            continue;
        }
        // An m after an hour run means minutes, so "hh:mm" becomes "HH:mm"; otherwise m means
        // month. Non-letters such as ':' keep aposHora set, and any other letter clears it.
        if (c == QLatin1Char('n') || (c == QLatin1Char('m') && aposHora))
            qt += QString(n, QLatin1Char('m'));
        else if (c == QLatin1Char('m'))
            qt += QString(n, QLatin1Char('M'));
        else
            qt += QString(n, c);
        if (c.isLetter())
            aposHora = false;
    }
    return qt;
}

} // namespace

void defineSeparadores(QChar decimal, QChar milhar)
{
    decimal_ = decimal;
    milhar_ = milhar;
}

QChar separadorDecimal() { return decimal_; }

QString formataValor(const QVariant &valor, const QString &formato)
{
    // Invalid and null values show as empty cells.
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (formato.isEmpty())
            return textoDoNumero(valor.toDouble()).replace(QLatin1Char('.'), decimal_);
        return formataNumero(valor.toDouble(), formato);
    case QMetaType::Int:
    case QMetaType::LongLong:
        // With a format, integers go through the number formatter as doubles.
        return formato.isEmpty() ? valor.toString() : formataNumero(valor.toDouble(), formato);
    case QMetaType::QDateTime:
        return formato.isEmpty() ? textoDoValor(valor) : valor.toDateTime().toString(formatoQtDeData(formato));
    case QMetaType::QDate:
        return formato.isEmpty() ? textoDoValor(valor) : valor.toDate().toString(formatoQtDeData(formato));
    default:
        return textoDoValor(valor);
    }
}

DatasetModel::DatasetModel(Dataset &dataset, QObject *parent) : QAbstractTableModel(parent), dataset_(dataset)
{
    // Only the first batch is offered at first; the rest waits for fetchMore.
    carregadas_ = qMin(Lote, dataset_.rowCount());
    observador_ = dataset_.observa([this](const Dataset::Evento &e) {
        switch (e.tipo) {
        case Dataset::Evento::Reaberto:
            beginResetModel();
            carregadas_ = qMin(Lote, dataset_.rowCount());
            endResetModel();
            break;
        case Dataset::Evento::LinhaInserida:
            // A row inserted at carregadas_ lies just after the loaded rows and is shown; rows
            // further on arrive later through fetchMore.
            if (e.linha <= carregadas_) {
                beginInsertRows({}, e.linha, e.linha);
                ++carregadas_;
                endInsertRows();
            }
            break;
        case Dataset::Evento::LinhaRemovida:
            // Removing a row that was never loaded needs no signal.
            if (e.linha < carregadas_) {
                beginRemoveRows({}, e.linha, e.linha);
                --carregadas_;
                endRemoveRows();
            }
            break;
        case Dataset::Evento::LinhaAlterada:
            if (e.linha >= 0 && e.linha < carregadas_)
                emit dataChanged(index(e.linha, 0), index(e.linha, columnCount() - 1));
            break;
        // State changes and current-row changes leave the table contents as they are.
        default:
            break;
        }
    });
}

// The observer captures this, so it must be removed before the model goes away.
DatasetModel::~DatasetModel() { dataset_.paraDeObservar(observador_); }

QString DatasetModel::nomeCampo(int coluna) const
{
    // Names are upper-cased so that titles and formats set with any case match.
    return coluna >= 0 && coluna < dataset_.campos().size() ? dataset_.campos()[coluna].nome.toUpper() : QString();
}

void DatasetModel::setTitulo(const QString &campo, const QString &titulo)
{
    titulos_.insert(campo.toUpper(), titulo);
    // The whole header is announced rather than the one titled column.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void DatasetModel::setFormato(const QString &campo, const QString &formato)
{
    formatos_.insert(campo.toUpper(), formato);
    // Only loaded rows need repainting.
    if (carregadas_ > 0)
        emit dataChanged(index(0, 0), index(carregadas_ - 1, columnCount() - 1));
}

QString DatasetModel::formato(int coluna) const { return formatos_.value(nomeCampo(coluna)); }

int DatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : carregadas_; }

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(dataset_.campos().size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= carregadas_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Display shows formatted text, while EditRole gives editors the raw value.
        return formataValor(dataset_.valor(index.row(), index.column()), formato(index.column()));
    case Qt::EditRole:
        return dataset_.valor(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (dataset_.campos()[index.column()].numerico())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString campo = nomeCampo(section);
    // A title set for the field wins; otherwise the field's own name is shown.
    return titulos_.value(campo, section < dataset_.campos().size() ? dataset_.campos()[section].nome : QString());
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editavel_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!editavel_ || role != Qt::EditRole || !index.isValid())
        return false;
    try {
        // Moving to the row posts any edit on another row first; the value then goes into the edit
        // buffer, not the database.
        dataset_.setLinhaAtual(index.row());
        if (!dataset_.editando())
            dataset_.edit();
        dataset_.setValor(dataset_.campos()[index.column()].nome, value);
        return true;
    } catch (const std::exception &) {
        return false; // the view's editor keeps the text; nothing is written
    }
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && carregadas_ < dataset_.rowCount();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // Adds at most Lote rows per call, or fewer when fewer remain.
    const int novas = qMin(Lote, dataset_.rowCount() - carregadas_);
    if (novas <= 0)
        return;
    beginInsertRows({}, carregadas_, carregadas_ + novas - 1);
    carregadas_ += novas;
    endInsertRows();
}

} // namespace kavro::db
