"""Reads back a spreadsheet written by the grid export and prints one line per cell:
row<TAB>column<TAB>kind<TAB>value, where kind is s (text), n (number) or d (date) and dates
are written dd/mm/yyyy[ hh:mm:ss]. With --tamanho, prints only "rows<TAB>columns<TAB>last cell"."""
import sys
import datetime


def linhas_xlsx(caminho):
    import openpyxl
    folha = openpyxl.load_workbook(caminho).active
    for linha in folha.iter_rows():
        for celula in linha:
            if celula.value is not None:
                yield celula.row - 1, celula.column - 1, celula.value, celula.font.b


def linhas_xls(caminho):
    import xlrd
    livro = xlrd.open_workbook(caminho, formatting_info=True)
    folha = livro.sheet_by_index(0)
    for r in range(folha.nrows):
        for c in range(folha.ncols):
            celula = folha.cell(r, c)
            if celula.ctype == xlrd.XL_CELL_EMPTY:
                continue
            negrito = livro.font_list[livro.xf_list[celula.xf_index].font_index].bold
            valor = celula.value
            if celula.ctype == xlrd.XL_CELL_DATE:
                valor = xlrd.xldate_as_datetime(valor, livro.datemode)
            yield r, c, valor, negrito


def texto(valor):
    if isinstance(valor, datetime.datetime):
        formato = "%d/%m/%Y" if valor.time() == datetime.time(0) else "%d/%m/%Y %H:%M:%S"
        return "d", valor.strftime(formato)
    if isinstance(valor, (int, float)):
        return "n", repr(float(valor))
    return "s", valor


caminho = sys.argv[-1]
celulas = (linhas_xls if caminho.lower().endswith(".xls") else linhas_xlsx)(caminho)
if "--tamanho" in sys.argv:
    todas = list(celulas)
    r, c, v, _ = todas[-1]
    print(f"{r + 1}\t{max(x[1] for x in todas) + 1}\t{texto(v)[1]}")
else:
    for r, c, v, negrito in celulas:
        tipo, valor = texto(v)
        print(f"{r}\t{c}\t{tipo}{'b' if negrito else ''}\t{valor}")
