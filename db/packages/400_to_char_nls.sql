-- TO_CHAR(number, format, 'NLS_NUMERIC_CHARACTERS=''dg''') of the suite's layouts: the number
-- written with the format, with d as the decimal and g as the group separator. The format's
-- "." and "D" mark the decimal, "," and "G" the groups, as in the two-argument form.
CREATE FUNCTION public.to_char(valor numeric, formato text, nls text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  caracteres text := substring(nls FROM '(?i)NLS_NUMERIC_CHARACTERS\s*=\s*''?([^'']{2})');
  texto text := to_char(valor, replace(replace(upper(formato), 'D', '.'), 'G', ','));
BEGIN
  IF caracteres IS NULL THEN
    RETURN texto;
  END IF;
  RETURN translate(texto, '.,', caracteres);
END
$$;
