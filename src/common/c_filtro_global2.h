#pragma once

#include "common/c_form5.h"
#include "common/filtro_sql.h"

class QTableWidget;

namespace kavro {

// The criteria filter of the list screens: one row per criterion (connector, field, operator,
// values) and "&OK" / "&Cancela".
class TF_FiltroGlobal2 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr, Dialogs *dialogos = nullptr);

    // Shows the dialog for MTable's fields; on OK filters MTable with the criteria. OK tells
    // whether a filter was applied.
    void Filtro(db::Dataset &MTable);
    bool OK = false;
    QVector<Criterio> criterios;
    QString CampoDefault;

    QPushButton *B_OK = nullptr;
    QPushButton *B_Cancela = nullptr;
    QTableWidget *DBCtrlGrid1 = nullptr;
    QPushButton *B_Adiciona = nullptr; // the navigator
    QPushButton *B_Remove = nullptr;

    // Adds a criterion row as a new one starts: "E", "IGUAL", the default field.
    void adicionaCriterio();

private:
    void mostraCriterios();
    void mostraLinha(int linha);
    void leCriterios();
    QStringList campos_;
};

} // namespace kavro
