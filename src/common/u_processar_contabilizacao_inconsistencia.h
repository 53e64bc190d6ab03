#pragma once

#include "common/c_form5.h"

#include <memory>

class QLabel;
class QTableView;

namespace kavro {

class TF_Listagem5;

namespace db {
class Database;
class Dataset;
class DatasetModel;
} // namespace db

// The inconsistencies of a failed on-line accounting, reached from the error dialog.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(db::Database &db, QWidget *parent = nullptr,
                                                      Dialogs *dialogos = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    db::Dataset &Q_Inconsistencia() const { return *consulta_; }
    QString sEmpresaContabil;
    QString sPeriodoContabil;
    QPushButton *B_Imprime;
    QTableView *cxGrid1;
    QLabel *lblTotal;

    // The printed report of the inconsistencies: company and period, the columns of the grid
    // and each full error description.
    std::unique_ptr<TF_Listagem5> Relatorio() const;

protected:
    // Prints the report straight to the default printer, without preview.
    virtual void ImprimeRelatorio();

private:
    std::unique_ptr<db::Dataset> consulta_;
    std::unique_ptr<db::DatasetModel> modelo_;
};

} // namespace kavro
