-- PKG_PARAMETRO_BALANCA_ITEM: the station stores the serial port where it found its scale.
CREATE FUNCTION kavro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(
    p_id_parametro_balanca_item numeric, p_porta varchar) RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  UPDATE kavro_pcp.parametro_balanca_item
     SET porta = p_porta
   WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
END
$$;
