-- The station's label printer resolution, read by the template layouts. The station device
-- parameters table belongs to the device area; this creates the least of it only when that
-- area has not, and adds the column when missing.
CREATE TABLE IF NOT EXISTS kavro_pcp.parametro_balanca (
  id_parametro_balanca  integer PRIMARY KEY,
  codigo_empresa        integer NOT NULL,
  estacao               varchar(100) NOT NULL
);
-- "1" 203 dpi, "2" 300 dpi, "3" 600 dpi.
ALTER TABLE kavro_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS resolucao_impressora_zebra varchar(1);
