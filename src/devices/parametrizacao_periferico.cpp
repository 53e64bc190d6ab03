/*
 * Reads one workstation's peripheral settings from the database with a single query and copies the
 * first returned row into a TParametrizacaoPeriferico. sqlLeitura builds the SELECT from two
 * column lists. Scale settings come from the chosen scale item where it has a value and from the
 * station row otherwise, while station-only settings come from the station row alone. Linha wraps
 * the result and converts each column to its field's type. LeParametrizacaoPeriferico binds the
 * station, the company and, when given, the item, then maps every field; parity and flow-control
 * words and port names are compared in upper case.
 */
#include "devices/parametrizacao_periferico.h"

#include "db/database.h"
#include "db/query.h"

#include <cmath>

namespace kavro {

namespace {

// The scale columns that a scale item may set over the station's value.
const char *const colunasItemOuEstacao[] = {
    "armazena_buffer", "porta", "sleep", "caracter_estab", "caracter_zerada", "mascara_string_peso",
    "utiliza_estabilizacao_balanca", "tamanho_string", "numero_decimais", "inicio_string", "fim_string",
    "posicoes_peso", "posicoes_estab", "quantidade_verificacao_peso", "variacao_verificacao_peso",
    "bits_segundos", "bits_dados", "bits_parada", "paridade", "controle_fluxo", "intervalo_peso",
};

// Columns of the station row only.
const char *const colunasEstacao[] = {
    "utiliza_estabilizacao_balancao", "porta_leitor", "tipo_leitor", "string_inicio_leitor", "string_fim_leitor",
    "bits_segundos_leitor", "bits_dados_leitor", "bits_parada_leitor", "paridade_leitor", "controle_fluxo_leitor",
    "enviar_feedback_leitor_serial", "ativa_leitor_2", "porta_leitor_2", "tipo_leitor_2", "string_inicio_leitor_2",
    "string_fim_leitor_2", "bits_segundos_leitor_2", "bits_dados_leitor_2", "bits_parada_leitor_2",
    "paridade_leitor_2", "controle_fluxo_leitor_2", "env_feedback_leitor_serial_2", "porta_leitor_ph",
    "tipo_leitor_ph", "bits_segundos_leitor_ph", "bits_dados_leitor_ph", "bits_parada_leitor_ph",
    "paridade_leitor_ph", "controle_fluxo_leitor_ph", "utiliza_leitor_ph", "string_inicio_leitor_ph",
    "string_fim_leitor_ph", "tamanho_medicao_ph", "posicao_inicio_medicao_ph", "numero_decimais_medicao_ph",
    "usa_spool_impressao_etiqueta", "terminal_sem_porta_serial", "utiliza_rfid", "equip_clas_confirmacao_auto",
    "equip_clas_carc_ini_str", "equip_clas_carc_fim_str", "equip_clas_porta", "equip_clas_bits_segundos",
    "equip_clas_bits_dados", "equip_clas_bits_parada", "equip_clas_paridade", "equip_clas_controle_fluxo",
    "equip_clas_inicio_toucinho", "equip_clas_tamanho_toucinho", "equip_clas_inicio_lombo",
    "equip_clas_tamanho_lombo", "equip_clas_inicio_pcm", "equip_clas_tamanho_pcm", "trocar_prod_balanca_zerada",
    "porta_impressora_1", "porta_impressora_2", "terminal_dif", "id_parametro_balanca",
};

// itemEscolhido picks the filter, and the caller must bind :item_balanca exactly when it is true,
// because only that variant of the text has the placeholder.
QString sqlLeitura(bool itemEscolhido)
{
    // Columns that come from the scale model or the item alone: the model name wins over the
    // station's balanca text, and a missing routine or buffer size falls back to 'G' and 0.
    QStringList colunas{
        QStringLiteral("upper(coalesce(b.nome_modelo_balanca, p.balanca)) AS balanca"),
        QStringLiteral("upper(coalesce(b.rotina, 'G')) AS rotina"),
        QStringLiteral("coalesce(pbi.tamanho_buffer, 0) AS tamanho_buffer"),
        QStringLiteral("coalesce(pbi.forma_envio_peso, b.forma_envio_peso) AS forma_envio_peso"),
        QStringLiteral("coalesce(pbi.posicao_inicio_seq_pesagem, b.posicao_inicio_seq_pesagem) AS posicao_inicio_seq_pesagem"),
        QStringLiteral("coalesce(pbi.tamanho_seq_pesagem, b.tamanho_seq_pesagem) AS tamanho_seq_pesagem"),
        QStringLiteral("pbi.comando_leitura_balanca"),
        QStringLiteral("pbi.protocolo_captura_peso"),
        QStringLiteral("pbi.comunicacao"),
        QStringLiteral("pbi.ip"),
        QStringLiteral("pbi.ip_porta"),
        QStringLiteral("pbi.detectar_porta_serial"),
        QStringLiteral("pbi.id_parametro_balanca_item"),
    };
    // Each shared column becomes e.g. "coalesce(pbi.porta, p.porta) AS porta": the item's value
    // when it is not null, else the station's, under the plain column name that Linha looks up.
    for (const char *c : colunasItemOuEstacao)
        colunas << QStringLiteral("coalesce(pbi.%1, p.%1) AS %1").arg(QLatin1String(c));
    // Station-only columns keep their own names, so the id_parametro_balanca read later is the
    // station row's key.
    for (const char *c : colunasEstacao)
        colunas << QStringLiteral("p.%1").arg(QLatin1String(c));

    // The LEFT JOINs keep a station that has no items, with every pbi column null. Without an
    // item, coalesce(pbi.padrao, 1) = 1 accepts rows marked 1, rows whose padrao is null, and the
    // item-less row. The ordering puts padrao 1 ahead of nulls and then the lowest item id, and
    // only the first row is ever read.
    return QStringLiteral("/*ROTINASBALANCA*/ SELECT ") + colunas.join(QStringLiteral(",\n  "))
        + QStringLiteral("\n  FROM kavro_pcp.parametro_balanca p"
                         "\n  LEFT JOIN kavro_pcp.parametro_balanca_item pbi ON pbi.id_parametro_balanca = p.id_parametro_balanca"
                         "\n  LEFT JOIN kavro_pcp.balanca b ON b.id_balanca = pbi.id_balanca"
                         "\n WHERE p.estacao = :nome_estacao"
                         "\n   AND p.codigo_empresa = :codigo_empresa")
        + (itemEscolhido ? QStringLiteral("\n   AND pbi.id_parametro_balanca_item = :item_balanca")
                         : QStringLiteral("\n   AND coalesce(pbi.padrao, 1) = 1"))
        + QStringLiteral("\n ORDER BY pbi.padrao DESC NULLS LAST, pbi.id_parametro_balanca_item");
}

// A row of the reading, read as the record's fields take it: null numbers are 0, null texts
// empty, whole numbers rounded half to even.
class Linha {
public:
    // Holds a reference to the result, so a Linha must not outlive it; every accessor reads row 0.
    Linha(const db::Result &r) : r_(r) {}
    QString texto(const char *coluna) const { return r_.value(0, QLatin1String(coluna)).toString(); }
    QString maiusculo(const char *coluna) const { return texto(coluna).toUpper(); }
    QString primeiroCaracter(const char *coluna) const { return texto(coluna).left(1); }
    double real(const char *coluna) const { return r_.value(0, QLatin1String(coluna)).toDouble(); }
    // std::nearbyint rounds in the current floating-point mode, which is half to even by default:
    // 2.5 gives 2, 3.5 gives 4, and a null column, read as 0.0, gives 0.
    int inteiro(const char *coluna) const { return int(std::nearbyint(real(coluna))); }
    qint16 curto(const char *coluna) const { return qint16(inteiro(coluna)); }
    // Only a value that rounds to exactly 1 is true: 0 and 2 are false, 0.6 is true.
    bool um(const char *coluna) const { return inteiro(coluna) == 1; }
    TParidadePeriferico paridade(const char *coluna) const { return paridadeDaPalavra(texto(coluna)); }
    TControleFluxo fluxo(const char *coluna) const { return controleFluxoDaPalavra(texto(coluna)); }
    // Keeps the column's own variant type when it has a value and replaces null with the integer
    // 0.
    QVariant numero(const char *coluna) const
    {
        const QVariant v = r_.value(0, QLatin1String(coluna));
        return v.isNull() ? QVariant(0) : v;
    }

private:
    const db::Result &r_;
};

} // namespace

// Compares after QString::toUpper, which turns "ímpar" into "ÍMPAR". An unaccented "IMPAR", an
// empty text or any other word falls through to space parity.
TParidadePeriferico paridadeDaPalavra(const QString &palavra)
{
    const QString p = palavra.toUpper();
    if (p == QStringLiteral("NENHUM"))
        return TParidadePeriferico::ppNenhum;
    if (p == QStringLiteral("PAR"))
        return TParidadePeriferico::ppPar;
    if (p == QStringLiteral("ÍMPAR"))
        return TParidadePeriferico::ppImpar;
    if (p == QStringLiteral("MARCA"))
        return TParidadePeriferico::ppMarca;
    return TParidadePeriferico::ppEspaco;
}

// Any word other than HARDWARE or SOFTWARE, in any case, including an empty one, gives no flow
// control.
TControleFluxo controleFluxoDaPalavra(const QString &palavra)
{
    const QString f = palavra.toUpper();
    if (f == QStringLiteral("HARDWARE"))
        return TControleFluxo::cfHardware;
    if (f == QStringLiteral("SOFTWARE"))
        return TControleFluxo::cfSoftware;
    return TControleFluxo::cfNenhum;
}

// Upper-casing both makes the test case-insensitive, so "/dev/ttyUSB0" and "/DEV/TTYUSB0" count as
// the same port.
bool mesmaPorta(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

// When no row matches, the struct's defaults are returned untouched. Once a row exists, every
// field is overwritten, so a null column gives 0, empty or false even where the default differs:
// UtilizaEstabilizacaoBalanca becomes 0, not 1.
TParametrizacaoPeriferico LeParametrizacaoPeriferico(db::Database &db, int empresa, const QString &estacao, int item)
{
    TParametrizacaoPeriferico r;
    db::Query q(db, sqlLeitura(item != 0));
    q.bind(QStringLiteral("nome_estacao"), estacao);
    q.bind(QStringLiteral("codigo_empresa"), empresa);
    // Item 0 means the default scale, so the placeholder is bound only when the query text
    // contains it.
    if (item != 0)
        q.bind(QStringLiteral("item_balanca"), item);
    const db::Result resultado = q.exec();
    if (resultado.isEmpty())
        return r;
    const Linha l(resultado);

    // Set only here, so callers can tell a real reading from the defaults by this flag alone.
    r.Parametrizado = true;
    r.ArmazenaBuffer = l.um("armazena_buffer");
    r.Balanca = l.texto("balanca");
    r.TipoRotinaBalanca = l.texto("rotina");
    r.PortaComunicacao = l.texto("porta");
    r.TempoEspera = l.inteiro("sleep");
    r.CaracterEstab = l.primeiroCaracter("caracter_estab");
    r.CaracterOsc = l.primeiroCaracter("caracter_zerada");
    r.MascaraStringPeso = l.texto("mascara_string_peso");
    // Kept as an int, not a flag: TBalanca tests it for 1 and for 0 separately, so any other value
    // acts as neither.
    r.UtilizaEstabilizacaoBalanca = l.inteiro("utiliza_estabilizacao_balanca");
    r.UtilizaEstabilizacaoBalancao = l.inteiro("utiliza_estabilizacao_balancao");
    r.TamanhoBuffer = l.inteiro("tamanho_buffer");
    r.TamanhoString = l.inteiro("tamanho_string");
    r.NumeroDecimais = l.inteiro("numero_decimais");
    r.CaracterInicio = l.inteiro("inicio_string");
    r.CaracterFim = l.inteiro("fim_string");
    r.PosicoesInicioPeso = l.inteiro("posicoes_peso");
    r.PosicoesInicioEstab = l.inteiro("posicoes_estab");
    r.QuantidadeVerificacaoPeso = l.inteiro("quantidade_verificacao_peso");
    // inteiro rounds, so a stored variation of 2.5 arrives as 2 even though the field is a double.
    r.VariacaoVerificacaoPeso = l.inteiro("variacao_verificacao_peso");
    r.BitsSegundos = l.inteiro("bits_segundos");
    r.BitsDados = l.inteiro("bits_dados");
    // Stop bits are read with real, not inteiro, so a setting such as 1.5 survives; the reader
    // ports below are read the same way.
    r.BitsParada = l.real("bits_parada");
    r.Paridade = l.paridade("paridade");
    r.ControleFluxo = l.fluxo("controle_fluxo");
    r.IntervaloPeso = l.inteiro("intervalo_peso");
    r.PortaComunicacaoLeitor = l.texto("porta_leitor");
    r.TipoLeitor = l.texto("tipo_leitor");
    r.StringInicioLeitor = l.texto("string_inicio_leitor");
    r.StringFimLeitor = l.texto("string_fim_leitor");
    r.BitsSegundosLeitor = l.inteiro("bits_segundos_leitor");
    r.BitsDadosLeitor = l.inteiro("bits_dados_leitor");
    r.BitsParadaLeitor = l.real("bits_parada_leitor");
    r.ParidadeLeitor = l.paridade("paridade_leitor");
    r.ControleFluxoLeitor = l.fluxo("controle_fluxo_leitor");
    r.EnviarFeedBackLeitorSerial = l.inteiro("enviar_feedback_leitor_serial");
    r.FormaEnvioPeso = l.inteiro("forma_envio_peso");
    r.PosicaoInicioIndicadorPesagem = l.inteiro("posicao_inicio_seq_pesagem");
    r.TamanhoIndicadorPesagem = l.inteiro("tamanho_seq_pesagem");
    r.AtivaLeitor2 = l.inteiro("ativa_leitor_2");
    r.PortaComunicacaoLeitor2 = l.texto("porta_leitor_2");
    r.TipoLeitor2 = l.texto("tipo_leitor_2");
    r.StringInicioLeitor2 = l.texto("string_inicio_leitor_2");
    r.StringFimLeitor2 = l.texto("string_fim_leitor_2");
    r.BitsSegundosLeitor2 = l.inteiro("bits_segundos_leitor_2");
    r.BitsDadosLeitor2 = l.inteiro("bits_dados_leitor_2");
    r.BitsParadaLeitor2 = l.real("bits_parada_leitor_2");
    r.ParidadeLeitor2 = l.paridade("paridade_leitor_2");
    r.ControleFluxoLeitor2 = l.fluxo("controle_fluxo_leitor_2");
    r.EnviarFeedBackLeitorSerial2 = l.inteiro("env_feedback_leitor_serial_2");
    r.PortaComunicacaoLeitorPH = l.texto("porta_leitor_ph");
    r.TipoLeitorPH = l.texto("tipo_leitor_ph");
    r.BitsSegundosLeitorPH = l.inteiro("bits_segundos_leitor_ph");
    r.BitsDadosLeitorPH = l.inteiro("bits_dados_leitor_ph");
    r.BitsParadaLeitorPH = l.real("bits_parada_leitor_ph");
    r.ParidadeLeitorPH = l.paridade("paridade_leitor_ph");
    r.ControleFluxoLeitorPH = l.fluxo("controle_fluxo_leitor_ph");
    r.TerminalPossuiLeitorPH = l.inteiro("utiliza_leitor_ph");
    r.StringInicioLeitorPH = l.texto("string_inicio_leitor_ph");
    r.StringFimLeitorPH = l.texto("string_fim_leitor_ph");
    r.TamanhoMedicaoPH = l.inteiro("tamanho_medicao_ph");
    r.PosicaoInicioMedicaoPH = l.inteiro("posicao_inicio_medicao_ph");
    r.NumeroDecimaisMedicaoPH = l.inteiro("numero_decimais_medicao_ph");
    r.UsaSpoolImpressaoEtiqueta = l.um("usa_spool_impressao_etiqueta");
    r.TerminalSemPortaSerial = l.inteiro("terminal_sem_porta_serial");
    r.utilizaRFID = l.inteiro("utiliza_rfid");
    r.EquipClasConfirmacaoAuto = l.um("equip_clas_confirmacao_auto");
    r.EquipClasCarcIniStr = l.texto("equip_clas_carc_ini_str");
    r.EquipClasCarcFimStr = l.texto("equip_clas_carc_fim_str");
    r.EquipClasPortaComunicacao = l.texto("equip_clas_porta");
    r.EquipClasBitsSegundos = l.inteiro("equip_clas_bits_segundos");
    r.EquipClasBitsDados = l.inteiro("equip_clas_bits_dados");
    r.EquipClasBitsParada = l.inteiro("equip_clas_bits_parada");
    r.EquipClasParidade = l.paridade("equip_clas_paridade");
    r.EquipClasControleFluxo = l.fluxo("equip_clas_controle_fluxo");
    r.PosicaoInicialToucinho = l.curto("equip_clas_inicio_toucinho");
    r.TamanhoToucinho = l.curto("equip_clas_tamanho_toucinho");
    r.PosicaoInicialLombo = l.curto("equip_clas_inicio_lombo");
    r.TamanhoLombo = l.curto("equip_clas_tamanho_lombo");
    r.PosicaoCarneMagra = l.curto("equip_clas_inicio_pcm");
    r.TamanhoCarneMagra = l.curto("equip_clas_tamanho_pcm");
    // The item's protocol column fills both protocoloBalancaPrix here and protocoloCapturaPeso
    // below; TBalanca tests the first for 1 and the second for 2.
    r.ComandoLeituraPrix = l.curto("comando_leitura_balanca");
    r.protocoloBalancaPrix = l.curto("protocolo_captura_peso");
    r.trocarProdBalancaZerada = l.curto("trocar_prod_balanca_zerada");
    r.protocoloCapturaPeso = l.curto("protocolo_captura_peso");
    r.portaImpressora1 = l.texto("porta_impressora_1");
    r.portaImpressora2 = l.texto("porta_impressora_2");
    r.balancaComunicacao = l.texto("comunicacao");
    r.balancaIP = l.texto("ip");
    // The int is converted to unsigned 16 bits, which wraps modulo 65536: 70000 would become 4464,
    // and a null port gives 0.
    r.balancaIpPorta = quint16(l.inteiro("ip_porta"));
    r.terminalDIF = l.curto("terminal_dif");
    r.detectar_porta_serial = l.curto("detectar_porta_serial");
    // Both ids go through numero, so when a station has no item row the item id is null and
    // becomes 0.
    r.id_parametro_balanca_item = l.numero("id_parametro_balanca_item");
    r.id_parametro_balanca = l.numero("id_parametro_balanca");
    return r;
}

} // namespace kavro
