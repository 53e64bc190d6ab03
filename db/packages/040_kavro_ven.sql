-- PKG_LAYOUT_EXP: stamps the last use of an export layout.
CREATE FUNCTION kavro_ven.pkg_layout_exp__setar_data_utilizacao(p_id_layout_exp numeric) RETURNS void
  LANGUAGE sql AS $$
    UPDATE kavro_ven.layout_exp SET data_utilizacao = localtimestamp(0) WHERE id_layout_exp = p_id_layout_exp
  $$;
