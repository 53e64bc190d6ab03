#pragma once

#include "common/c_form5.h"
#include "common/pesquisa_sql.h"
#include "db/dataset.h"

#include <QPointer>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace kavro {

namespace db {
class Database;
class Dataset;
class DatasetModel;
} // namespace db

enum class pgStyle { pgSingle, pgWordSearch };

// The shared pick list: runs a screen's SELECT, lets the user narrow it with a typed search or
// sort it by a title click, and gives back the chosen row's value.
class TF_PesquisaGlobal5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    using Parametros = QVector<QPair<QString, QVariant>>;

    explicit TF_PesquisaGlobal5(db::Database &db, QWidget *parent = nullptr, Dialogs *dialogos = nullptr);
    ~TF_PesquisaGlobal5() override;

    // The value of column ResultField (from 1) of the row chosen with OK; null on cancel.
    // DefaultField counts ROWID; DefaultOperator is a position in the operator list (from 1).
    // params are bound to the statement's ":name" parameters.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField = {}, const Parametros &params = {});

    db::Dataset &Query() const { return *query_; }
    // The search of B_Localiza, Enter in Word_Search, F3 and Localizar1.
    void Localiza();
    // The title click: order by the column's field.
    void OrdenaPor(int coluna);

    QTableView *DBGrid1;
    QWidget *Panel1;
    QLineEdit *Word_Search;
    QComboBox *ComboBox1, *ComboBox2;
    QRadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
    QPushButton *B_OK, *B_Cancela, *B_Localiza, *B_Tabela;
    QAction *Pesquisar1, *OK1, *Cancela1, *Localizar1;

protected:
    // Runs the dialog; true when the user chose OK.
    bool executa(const QString &SQL, int DefaultField, int DefaultOperator, bool buscaPorPalavra,
                 const QString &OrderField, const Parametros &params);
    QVariant valorDaLinha(int linha, int ResultField) const;
    bool moveColunaComEnter() const override { return false; }
    void trataEnter(QWidget *focado) override;
    void FormShow() override;

private:
    void reabre();
    void ocultaRowid();

    std::unique_ptr<db::Dataset> query_;
    std::unique_ptr<db::DatasetModel> modelo_;
    bool buscaPorPalavra_ = false;
    QVector<db::Campo> campos_; // the statement's fields, also while a failed search left it closed
};

extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

} // namespace kavro
