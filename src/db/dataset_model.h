#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

namespace kavro::db {

class Dataset;

// Decimal and thousands separators of the numbers shown; Brazilian by default ("," and ".").
void defineSeparadores(QChar decimal, QChar milhar);
QChar separadorDecimal();

// A value as a screen shows it, with a display format written as the screens write them:
// numbers ",0.000" (thousands separator when the format holds ",", as many decimals as
// digits after "."), dates and times "dd/mm/yyyy hh:nn:ss" (nn minutes; mm after "hh:" also
// minutes). Without a format: textoDoValor, with the decimal separator for numbers.
QString formataValor(const QVariant &valor, const QString &formato = {});

// A dataset shown in a table view. Rows are handed to the view in batches as it scrolls
// (canFetchMore / fetchMore), so a large result shows at once. Column titles and formats are
// per column; editing writes into the dataset's edit buffer when the model is editable.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset &dataset, QObject *parent = nullptr);
    ~DatasetModel() override;

    Dataset &dataset() const { return dataset_; }

    void setTitulo(const QString &campo, const QString &titulo);
    void setFormato(const QString &campo, const QString &formato);
    QString formato(int coluna) const;
    void setEditavel(bool editavel) { editavel_ = editavel; }
    static constexpr int Lote = 256;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QString nomeCampo(int coluna) const;

    Dataset &dataset_;
    int observador_ = 0;
    int carregadas_ = 0;
    bool editavel_ = false;
    QHash<QString, QString> titulos_; // by field name, upper case
    QHash<QString, QString> formatos_;
};

} // namespace kavro::db
