-- User database of one client data set: basic settings, settings registry, account master,
-- statement lines, total names, balances, journal, branches, operator rights, the blue-return
-- statement tables, the fixed-asset register and the balance source procedure.
--
-- The caller creates the database (dialect 3, default character set SJIS_0208) and runs this
-- script into it. The file is UTF-8: a runner that connects with another character set must
-- convert the text first. Statements end with a semicolon and procedure bodies use SET TERM.
--
-- Conventions: amounts, areas and quantities NUMERIC(16,4), dates TIMESTAMP (1899-12-30 means
-- "no date"), account, group and branch codes VARCHAR(6) CHARACTER SET ASCII, compared as
-- text, switches and counters INTEGER with a default so that short inserts read back
-- without NULLs.


-- =============================================================================================
-- Basic settings and version
-- =============================================================================================

-- Basic settings of the client: exactly one row, REC = 1.
CREATE TABLE ACCDEF1 (
    REC              INTEGER DEFAULT 1 NOT NULL,
    GROUPID          INTEGER DEFAULT 10000 NOT NULL,
    ENTTEXT          VARCHAR(20) DEFAULT '' NOT NULL,
    SERIAL           VARCHAR(20) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    TANTOU           INTEGER DEFAULT 0 NOT NULL,
    -- Industry as free text: it is printed, never computed with.
    GYOUSHU          VARCHAR(30) DEFAULT '' NOT NULL,
    -- 1 corporate, 2 individual, 3 medical corporation.
    DATATYPE         INTEGER DEFAULT 2 NOT NULL,
    -- Individual: 1 general, 2 real estate, 3 clinic, 4 agriculture.
    CODETYPE         INTEGER DEFAULT 1 NOT NULL,
    SCODE1           VARCHAR(10) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    SCODE2           VARCHAR(10) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    SKANA            VARCHAR(40) DEFAULT '' NOT NULL,
    -- Same width as the data list column it is copied into.
    SHOUGOU          VARCHAR(20) DEFAULT '' NOT NULL,
    POST             VARCHAR(10) DEFAULT '' NOT NULL,
    ADD1             VARCHAR(40) DEFAULT '' NOT NULL,
    ADD2             VARCHAR(40) DEFAULT '' NOT NULL,
    TEL              VARCHAR(20) DEFAULT '' NOT NULL,
    -- Particulars printed on the blue-return statements.
    AO_ADD1          VARCHAR(40) DEFAULT '' NOT NULL,
    AO_ADD2          VARCHAR(40) DEFAULT '' NOT NULL,
    AO_KANA          VARCHAR(40) DEFAULT '' NOT NULL,
    AO_SIMEI         VARCHAR(30) DEFAULT '' NOT NULL,
    AO_GYOUSHU       VARCHAR(30) DEFAULT '' NOT NULL,
    AO_YAGO          VARCHAR(30) DEFAULT '' NOT NULL,
    AO_KANYU         VARCHAR(30) DEFAULT '' NOT NULL,
    AO_TEL           VARCHAR(20) DEFAULT '' NOT NULL,
    AO_SHOKUGYO1     VARCHAR(30) DEFAULT '' NOT NULL,
    AO_SHOKUGYO2     VARCHAR(30) DEFAULT '' NOT NULL,
    MAIL             VARCHAR(80) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    -- Start dates of the two previous fiscal years (zero date when not set).
    ZZKISHU          TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    ZKISHU           TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    NENDO            INTEGER DEFAULT 1 NOT NULL,
    KISHU            TIMESTAMP NOT NULL,
    KIMATU           TIMESTAMP NOT NULL,
    KAISI            TIMESTAMP NOT NULL,
    -- Closing day: 1 to 28, or 99 for the last day of the month.
    SIME             INTEGER DEFAULT 99 NOT NULL,
    -- Month of the fiscal year in which the books begin (1 to 12).
    KAISINO          INTEGER DEFAULT 1 NOT NULL,
    GENGOU_FLG       INTEGER DEFAULT 0 NOT NULL,
    GENGOU_HOSEI     INTEGER DEFAULT 0 NOT NULL,
    GENGOU_NAME      VARCHAR(10) DEFAULT '' NOT NULL,
    YAKUMEI1         VARCHAR(20) DEFAULT '' NOT NULL,
    YAKUMEI2         VARCHAR(20) DEFAULT '' NOT NULL,
    YAKUMEI3         VARCHAR(20) DEFAULT '' NOT NULL,
    OLD_TAX_RATE1    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    OLD_TAX_RATE2    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    OLD_TAX_RATE3    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    OLD_TAX_RATE4    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    OLD_TAX_RATE5    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    NEW_TAX_RATE1    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    NEW_TAX_RATE2    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    NEW_TAX_RATE3    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    NEW_TAX_RATE4    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    NEW_TAX_RATE5    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CHG_DAYS1        TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    CHG_DAYS2        TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    CHG_DAYS3        TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    CHG_DAYS4        TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    CHG_DAYS5        TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    KANSA_FIXDATE    TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    KANSA_DATE       TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    CALCU            INTEGER DEFAULT 0 NOT NULL,
    -- Rounding of output and input tax: 0 truncate, 1 half away from zero, 2 up.
    TAXU_HASUU       INTEGER DEFAULT 0 NOT NULL,
    TAXH_HASUU       INTEGER DEFAULT 0 NOT NULL,
    -- Default tax mode of reports: 0 tax-inclusive, 1 tax-exclusive.
    TAXDEFUH         INTEGER DEFAULT 0 NOT NULL,
    TAXKANNI         INTEGER DEFAULT 0 NOT NULL,
    TAXJIGYOU        INTEGER DEFAULT 0 NOT NULL,
    GENKAPRINT       INTEGER DEFAULT 0 NOT NULL,
    KANSA_LOCK       INTEGER DEFAULT 0 NOT NULL,
    TEGATADICSW      INTEGER DEFAULT 0 NOT NULL,
    KESSAN_KIKAN     INTEGER DEFAULT 0 NOT NULL,
    CASHFLOW_KIKAN1  INTEGER DEFAULT 0 NOT NULL,
    CASHFLOW_KIKAN2  INTEGER DEFAULT 0 NOT NULL,
    CASHFLOWSW       INTEGER DEFAULT 0 NOT NULL,
    SDAI_HASUU1      INTEGER DEFAULT 0 NOT NULL,
    SDAI_HASUU2      INTEGER DEFAULT 0 NOT NULL,
    SDAI_HASUU3      INTEGER DEFAULT 0 NOT NULL,
    CONVERT          INTEGER DEFAULT 0 NOT NULL,
    SHOUHYOU         INTEGER DEFAULT 0 NOT NULL,
    -- 1 when branches / departments are in use.
    SITEN            INTEGER DEFAULT 0 NOT NULL,
    BUMON            INTEGER DEFAULT 0 NOT NULL,
    DATALOCK         INTEGER DEFAULT 0 NOT NULL,
    -- Account that takes postings whose account is unknown.
    FUMEI_KCODE      VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    -- 0 when the data set keeps no manufacturing cost.
    GENKA_USE        INTEGER DEFAULT 0 NOT NULL,
    GENKA_HWORD1     VARCHAR(20) DEFAULT '' NOT NULL,
    GENKA_HWORD2     VARCHAR(20) DEFAULT '' NOT NULL,
    GENKA_HWORD3     VARCHAR(20) DEFAULT '' NOT NULL,
    GENKA_HWORD4     VARCHAR(20) DEFAULT '' NOT NULL,
    GENKA_HWORD5     VARCHAR(20) DEFAULT '' NOT NULL,
    GENKA_HWORD6     VARCHAR(20) DEFAULT '' NOT NULL,
    -- Stored scrambled by the suite, so kept as opaque ASCII.
    PASWORD          VARCHAR(64) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    WEB_HOLDER       VARCHAR(20) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    KURIKOSI1        INTEGER DEFAULT 0 NOT NULL,
    KURIKOSI2        INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_ACCDEF1 PRIMARY KEY (REC)
);

-- System accounts by fixed name (現金, 仮払消費税, 仮受消費税, 事業主貸, 諸口, ...).
CREATE TABLE ACCDEF2 (
    KNAME  VARCHAR(20) NOT NULL,
    KCODE  VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    CONSTRAINT PK_ACCDEF2 PRIMARY KEY (KNAME)
);

-- Data version, the row with REC 1 is the current one.
CREATE TABLE ACCVERSION (
    REC     INTEGER NOT NULL,
    MAJOR   INTEGER DEFAULT 0 NOT NULL,
    MINOR1  INTEGER DEFAULT 0 NOT NULL,
    MINOR2  INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_ACCVERSION PRIMARY KEY (REC)
);


-- =============================================================================================
-- Named settings
-- =============================================================================================

-- Typed client settings by group and name (type words 文字, 論理, 日付, 整数, 金額).
CREATE TABLE ACCREG (
    AGROUP  VARCHAR(40) NOT NULL,
    ACODE   VARCHAR(40) NOT NULL,
    ATYPE   VARCHAR(8) DEFAULT '' NOT NULL,
    ATEXT   VARCHAR(1000) DEFAULT '' NOT NULL,
    CONSTRAINT PK_ACCREG PRIMARY KEY (AGROUP, ACODE)
);

-- Report texts kept with the data.
CREATE TABLE MSD_HOUKOKU (
    MDGROUP  VARCHAR(40) NOT NULL,
    MDCODE   VARCHAR(40) NOT NULL,
    MDTYPE   VARCHAR(8) DEFAULT '' NOT NULL,
    MDTEXT1  VARCHAR(1000) DEFAULT '' NOT NULL,
    CONSTRAINT PK_MSD_HOUKOKU PRIMARY KEY (MDGROUP, MDCODE)
);

-- Identity used to reach the shared server.
CREATE TABLE TUSIN_ID (
    REC      INTEGER NOT NULL,
    HOLDER   VARCHAR(20) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    PASWORD  VARCHAR(64) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    CONSTRAINT PK_TUSIN_ID PRIMARY KEY (REC)
);


-- =============================================================================================
-- Branches, departments and operator rights
-- =============================================================================================

-- Branches (facilities). The row with SCODE of one blank is the whole company and carries
-- the remembered link settings in XSTR7.
CREATE TABLE SISETUMST (
    SCODE        VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    SNAME        VARCHAR(40) DEFAULT '' NOT NULL,
    -- Business-class bit set of medical-corporation data.
    MB_JIGYOU    INTEGER DEFAULT 0 NOT NULL,
    -- Key=Value lines (COLOR=...).
    XSTR         BLOB SUB_TYPE TEXT,
    XSTR7        BLOB SUB_TYPE TEXT,
    SIWAKECOUNT  INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_SISETUMST PRIMARY KEY (SCODE)
);

CREATE TABLE BUMONMST (
    BCODE  VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    BNAME  VARCHAR(20) DEFAULT '' NOT NULL,
    CONSTRAINT PK_BUMONMST PRIMARY KEY (BCODE)
);

-- Departments of a department group.
CREATE TABLE GROUPLIST (
    GCODE  VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    BCODE  VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    CONSTRAINT PK_GROUPLIST PRIMARY KEY (GCODE, BCODE)
);

-- Operator rights on this data set. They sit here, not in the system database, because they
-- are joined with the branches of this data set in one query. OPCODE is the sign-in code.
CREATE TABLE OPLICENSE (
    OPCODE   INTEGER NOT NULL,
    LICENSE  INTEGER DEFAULT 1 NOT NULL,
    CONSTRAINT PK_OPLICENSE PRIMARY KEY (OPCODE)
);

-- Branches an operator may use, DEFFLG 1 marks the usual branch.
CREATE TABLE OPDEFSISETU (
    OPCODE  INTEGER NOT NULL,
    SCODE   VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    DEFFLG  INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_OPDEFSISETU PRIMARY KEY (OPCODE, SCODE)
);

-- Programs that have this data set open, emptied after a restore.
CREATE TABLE OPINF (
    OPCODE     INTEGER NOT NULL,
    PCNAME     VARCHAR(64) DEFAULT '' NOT NULL,
    APPNAME    VARCHAR(40) DEFAULT '' NOT NULL,
    LOGONDATE  TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    CONSTRAINT PK_OPINF PRIMARY KEY (OPCODE, PCNAME, APPNAME)
);


-- =============================================================================================
-- Account master, statement lines and total names
-- =============================================================================================

CREATE TABLE KAMOKUMST (
    KCODE     VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    USERCODE  VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    KNAME     VARCHAR(14) DEFAULT '' NOT NULL,
    GROUPM1   VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    GROUPM2   VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    -- "B" balance sheet or "P" profit and loss.
    BPFLG     VARCHAR(1) CHARACTER SET ASCII DEFAULT 'B' NOT NULL,
    -- Debit/credit class 1 to 4.
    DAC       INTEGER DEFAULT 1 NOT NULL,
    -- Statement line (EXTERKS.REC), A4 and A3 fixed-form lines, 0 for none.
    EXT1_KS   INTEGER DEFAULT 0 NOT NULL,
    EXT1_A4   INTEGER DEFAULT 0 NOT NULL,
    EXT1_A3   INTEGER DEFAULT 0 NOT NULL,
    USE       INTEGER DEFAULT 1 NOT NULL,
    CONSTRAINT PK_KAMOKUMST PRIMARY KEY (KCODE),
    CONSTRAINT CK_KAMOKUMST_DAC CHECK (DAC BETWEEN 1 AND 4)
);
CREATE INDEX IX_KAMOKUMST_EXT1_KS ON KAMOKUMST (EXT1_KS);

-- Lines of the sole-proprietor statements, AO_KISHUZAN and AO_KIMATUZAN hold the amounts of a
-- statement kept by hand.
CREATE TABLE EXTERKS (
    REC           INTEGER NOT NULL,
    KGROUP        VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    SUBREC        INTEGER DEFAULT 0 NOT NULL,
    -- Caption, blank shows the account name instead.
    KNAME1        VARCHAR(20) DEFAULT '' NOT NULL,
    -- 1 when the caption may not be edited (fixed printed lines).
    KNAMELOCK     INTEGER DEFAULT 0 NOT NULL,
    AO_KISHUZAN   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    AO_KIMATUZAN  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_EXTERKS PRIMARY KEY (REC)
);
CREATE INDEX IX_EXTERKS_KGROUP ON EXTERKS (KGROUP, SUBREC);

-- Lines of the A4 and A3 fixed-form reports.
CREATE TABLE EXTERA4 (
    REC     INTEGER NOT NULL,
    KNAME1  VARCHAR(20) DEFAULT '' NOT NULL,
    CONSTRAINT PK_EXTERA4 PRIMARY KEY (REC)
);

CREATE TABLE EXTERA3 (
    REC     INTEGER NOT NULL,
    KNAME1  VARCHAR(20) DEFAULT '' NOT NULL,
    CONSTRAINT PK_EXTERA3 PRIMARY KEY (REC)
);

-- Names and positions of the total lines.
CREATE TABLE ACCTOTALNAME (
    REC          INTEGER NOT NULL,
    VERSION      INTEGER DEFAULT 0 NOT NULL,
    KGROUP       VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    -- Report class: 0 common, 1 financial statements, 2 monthly.
    KESKUBUN     INTEGER DEFAULT 0 NOT NULL,
    -- Index of the total in the balance array.
    ARRAYNUM     INTEGER DEFAULT 0 NOT NULL,
    KOUMOKU      VARCHAR(30) DEFAULT '' NOT NULL,
    PLUSNAME     VARCHAR(30) DEFAULT '' NOT NULL,
    MINUSNAME    VARCHAR(30) DEFAULT '' NOT NULL,
    MODIFY       INTEGER DEFAULT 0 NOT NULL,
    LAYOUT_TEXT  VARCHAR(30) DEFAULT '' NOT NULL,
    LAYOUT_MAX   INTEGER DEFAULT 0 NOT NULL,
    LAYOUT_USE   INTEGER DEFAULT 0 NOT NULL,
    KESSAN_TEXT  VARCHAR(30) DEFAULT '' NOT NULL,
    KESSAN_USE   INTEGER DEFAULT 0 NOT NULL,
    MB_JIGYOU    INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_ACCTOTALNAME PRIMARY KEY (REC)
);
CREATE INDEX IX_ACCTOTALNAME_KGROUP ON ACCTOTALNAME (KGROUP);


-- =============================================================================================
-- Balances
--
-- Every amount is split into a tax-exclusive part (_NUK, NUKIZAN) and a tax part (_TAX,
-- ZEIGAKU) so that reports can be made tax-inclusive or tax-exclusive. Period numbers (MNUM):
-- 1 to 16 are the periods of the fiscal year (4, 8, 12 and 16 the adjustment periods).
-- =============================================================================================

-- Opening balances. An account takes part in the statements only when it has a row here.
--   KAISIZAN  balance at the start of the books (the data start)
--   KISHU0    balance at the start of the fiscal year, which differs from KAISIZAN only when
--             the books begin after the first month
--   KISHU1    balance at the start of the previous fiscal year
-- The two fiscal-year openings live beside KAISIZAN rather than as extra period rows, so that
-- every opening of an account is kept in one place.
CREATE TABLE KAMOKU_SZ (
    KCODE     VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    KAISIZAN  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KISHU0    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KISHU1    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_KAMOKU_SZ PRIMARY KEY (KCODE)
);

-- Debits and credits per account and period of the current fiscal year.
CREATE TABLE KAMOKU_MS (
    KCODE    VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    MNUM     INTEGER NOT NULL,
    KAR_NUK  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KAR_TAX  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KAS_NUK  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KAS_TAX  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_KAMOKU_MS PRIMARY KEY (KCODE, MNUM),
    CONSTRAINT CK_KAMOKU_MS_MNUM CHECK (MNUM BETWEEN 1 AND 16)
);

-- Movements by nature outside the books of the current year:
--   MNUM -15 to 0   periods 1 to 16 of the previous fiscal year (MNUM = period - 16)
--   MNUM 1 to 15    periods of the current fiscal year before the books begin; for books that
--                   begin after the first month they add up, with KISHU0, to KAISIZAN
CREATE TABLE KAMOKU_PZ (
    KCODE    VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    MNUM     INTEGER NOT NULL,
    NUKIZAN  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    ZEIGAKU  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_KAMOKU_PZ PRIMARY KEY (KCODE, MNUM),
    CONSTRAINT CK_KAMOKU_PZ_MNUM CHECK (MNUM BETWEEN -15 AND 15)
);

-- Consumption-tax totals of the books per period and tax class: KKUBUN 1 output tax (sales
-- side), 2 input tax (purchase side). _NUK is the taxable base, _TAX the tax, each on the side
-- it was posted. In a tax-exclusive report the tax moves to the output-tax or input-tax
-- account. For books that begin after the first month, the periods before the start hold the
-- totals of the tax carried in with the openings (the ZEIGAKU of KAMOKU_PZ by class), so that
-- a tax-exclusive report can move that tax too.
CREATE TABLE KAMOKU_TAX (
    MNUM     INTEGER NOT NULL,
    KKUBUN   INTEGER NOT NULL,
    KAR_NUK  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KAR_TAX  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KAS_NUK  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KAS_TAX  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_KAMOKU_TAX PRIMARY KEY (MNUM, KKUBUN),
    CONSTRAINT CK_KAMOKU_TAX_MNUM CHECK (MNUM BETWEEN 1 AND 16)
);


-- =============================================================================================
-- Journal
-- =============================================================================================

-- One row per side of a journal line (TAISHAKU 1 debit, 2 credit), DELFLG 1 or 2 marks rows
-- that were changed or deleted and are kept for the audit trail.
CREATE TABLE SIWAKE (
    REC       INTEGER NOT NULL,
    DENNO     INTEGER DEFAULT 0 NOT NULL,
    GYONO     INTEGER DEFAULT 0 NOT NULL,
    TAISHAKU  INTEGER DEFAULT 1 NOT NULL,
    DENDATE   TIMESTAMP NOT NULL,
    MNUM      INTEGER DEFAULT 0 NOT NULL,
    SCODE     VARCHAR(6) CHARACTER SET ASCII DEFAULT ' ' NOT NULL,
    BCODE     VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    KCODE     VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    HCODE     VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    TAXCODE   INTEGER DEFAULT 810 NOT NULL,
    TAXRITU   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KINGAKU   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    TAXGAKU   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    TEKIYO    VARCHAR(40) DEFAULT '' NOT NULL,
    DELFLG    INTEGER DEFAULT 0 NOT NULL,
    OPCODE    INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_SIWAKE PRIMARY KEY (REC)
);
CREATE INDEX IX_SIWAKE_SCODE ON SIWAKE (SCODE);


-- =============================================================================================
-- Blue-return statement tables
-- =============================================================================================

-- Statement header: manual switch, tax accountant, bad-debt reserve and deduction choices.
CREATE TABLE AO_SINKOKU (
    REC             INTEGER NOT NULL,
    TEGAKI          INTEGER DEFAULT 0 NOT NULL,
    ZEIRISI_ADD1    VARCHAR(40) DEFAULT '' NOT NULL,
    ZEIRISI_ADD2    VARCHAR(40) DEFAULT '' NOT NULL,
    ZEIRISI_SIMEI1  VARCHAR(30) DEFAULT '' NOT NULL,
    ZEIRISI_SIMEI2  VARCHAR(30) DEFAULT '' NOT NULL,
    ZEIRISI_TEL     VARCHAR(20) DEFAULT '' NOT NULL,
    GYOUSHUKUBUN    INTEGER DEFAULT 0 NOT NULL,
    KURIIRE1        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KURIIRE2        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KURIIRE3        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KURIIRE4        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KURIIRE5        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    HASUU           INTEGER DEFAULT 0 NOT NULL,
    KOUJOKUBUN      INTEGER DEFAULT 0 NOT NULL,
    KOUJO6          NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KOUJO7          NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KOUJO8          NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KOUJO9          NUMERIC(16,4) DEFAULT 0 NOT NULL,
    -- Real estate: interest on debt for land, agriculture: income from beef-cattle sales.
    FUSAIRISI       NUMERIC(16,4) DEFAULT 0 NOT NULL,
    -- Statement date, the zero date means none was entered.
    HIZUKE          TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    KISHU           TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    KIMATU          TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    -- Print form choices.
    YOUSI           INTEGER DEFAULT 0 NOT NULL,
    COLOR           INTEGER DEFAULT 0 NOT NULL,
    WAKU            INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_SINKOKU PRIMARY KEY (REC)
);

-- Wages (SENJYU 0) and family employees (SENJYU 1), NUMBER is the printed row.
CREATE TABLE AO_KYUUYO (
    REC         INTEGER NOT NULL,
    NUMBER      INTEGER DEFAULT 0 NOT NULL,
    SENJYU      INTEGER DEFAULT 0 NOT NULL,
    -- The row for all other employees holds their head count here, as text.
    SIMEI       VARCHAR(30) DEFAULT '' NOT NULL,
    TUZUKIGARA  VARCHAR(10) DEFAULT '' NOT NULL,
    NENREI      INTEGER DEFAULT 0 NOT NULL,
    TUKISUU     INTEGER DEFAULT 0 NOT NULL,
    KYUUYO      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SHOUYO      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    GOUKEI      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    GENSEN      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_KYUUYO PRIMARY KEY (REC)
);

-- Interest on borrowings, KIMATU is the loan balance at the year end (an amount).
CREATE TABLE AO_RISI (
    REC           INTEGER NOT NULL,
    SIHARAISAKI1  VARCHAR(40) DEFAULT '' NOT NULL,
    SIHARAISAKI2  VARCHAR(40) DEFAULT '' NOT NULL,
    KIMATU        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    RISI          NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KEIHI         NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_RISI PRIMARY KEY (REC)
);

-- Land and house rent.
CREATE TABLE AO_TIDAI (
    REC           INTEGER NOT NULL,
    SIHARAISAKI1  VARCHAR(40) DEFAULT '' NOT NULL,
    SIHARAISAKI2  VARCHAR(40) DEFAULT '' NOT NULL,
    BUKKEN1       VARCHAR(40) DEFAULT '' NOT NULL,
    BUKKEN2       VARCHAR(40) DEFAULT '' NOT NULL,
    KENRI         NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KOUSIN        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    TINRYOU       NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KEIHI         NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_TIDAI PRIMARY KEY (REC)
);

-- Tax-accountant and similar fees.
CREATE TABLE AO_HOUSHU (
    REC           INTEGER NOT NULL,
    SIHARAISAKI1  VARCHAR(40) DEFAULT '' NOT NULL,
    SIHARAISAKI2  VARCHAR(40) DEFAULT '' NOT NULL,
    HOUSHU        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KEIHI         NUMERIC(16,4) DEFAULT 0 NOT NULL,
    GENSEN        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_HOUSHU PRIMARY KEY (REC)
);

-- Special circumstances, one line per REC.
CREATE TABLE AO_NOTE (
    REC   INTEGER NOT NULL,
    NOTE  VARCHAR(100) DEFAULT '' NOT NULL,
    CONSTRAINT PK_AO_NOTE PRIMARY KEY (REC)
);

-- Monthly sales and purchases of a statement kept by hand (REC 1-12 months, 13 household
-- consumption, 14 miscellaneous income).
CREATE TABLE AO_URIAGE (
    REC     INTEGER NOT NULL,
    URIAGE  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SIIRE   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_URIAGE PRIMARY KEY (REC)
);

-- Real-estate property breakdown. The location and tenant are split into printed lines by
-- the reader, so they are stored whole and wider than one line.
CREATE TABLE AO_FUDOUSAN (
    REC          INTEGER NOT NULL,
    NUMBER       INTEGER DEFAULT 0 NOT NULL,
    KUBUN        VARCHAR(10) DEFAULT '' NOT NULL,
    YOUTO        VARCHAR(20) DEFAULT '' NOT NULL,
    SHOZAITI     VARCHAR(60) DEFAULT '' NOT NULL,
    TINSYAKU     VARCHAR(60) DEFAULT '' NOT NULL,
    -- Contract period as era year and month.
    KAISI_YY     INTEGER DEFAULT 0 NOT NULL,
    KAISI_MM     INTEGER DEFAULT 0 NOT NULL,
    SHUURYOU_YY  INTEGER DEFAULT 0 NOT NULL,
    SHUURYOU_MM  INTEGER DEFAULT 0 NOT NULL,
    MENSEKI      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    GETUGAKU     NUMERIC(16,4) DEFAULT 0 NOT NULL,
    NENGAKU      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    REIKIN       NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KENRIKIN     NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KOUSINRYOU   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    MEIGIRYOU    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SIKIKIN      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_FUDOUSAN PRIMARY KEY (REC)
);

-- Agriculture income by item (TAHATA, KAJYU, TOKUSYU, NOUSANKEI, TIKUSAN). Rows of one item
-- are read in key order, which is why REC follows ITEM in the key.
CREATE TABLE AO_SYUNYU (
    ITEM            VARCHAR(10) CHARACTER SET ASCII NOT NULL,
    REC             INTEGER NOT NULL,
    KUBUN1          VARCHAR(20) DEFAULT '' NOT NULL,
    KUBUN2          VARCHAR(20) DEFAULT '' NOT NULL,
    MENSEKI         NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SYUUKAKURYO     NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KISHU_SURYO     NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KISHU_KINGAKU   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    HANBAIGAKU      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KAJISYOHIGAKU   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KIMATU_SURYO    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KIMATU_KINGAKU  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_SYUNYU PRIMARY KEY (ITEM, REC)
);

-- Miscellaneous agricultural income. KINGAKU is read as whole yen but kept as an amount like
-- every other money column.
CREATE TABLE AO_SYUNYU_ZASHUU (
    REC      INTEGER NOT NULL,
    KUBUN    VARCHAR(20) DEFAULT '' NOT NULL,
    KINGAKU  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_SYUNYU_ZASHUU PRIMARY KEY (REC)
);

-- Stock other than produce, by item (MISYUKAKU, HANBAI, SYUBYOU, SONOTA).
CREATE TABLE AO_NOUSANBUTUIGAI (
    ITEM            VARCHAR(10) CHARACTER SET ASCII NOT NULL,
    REC             INTEGER NOT NULL,
    KUBUN           VARCHAR(20) DEFAULT '' NOT NULL,
    KISHU_SURYO     NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KISHU_TANI      VARCHAR(6) DEFAULT '' NOT NULL,
    KISHU_KINGAKU   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KIMATU_SURYO    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KIMATU_TANI     VARCHAR(6) DEFAULT '' NOT NULL,
    KIMATU_KINGAKU  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_NOUSANBUTUIGAI PRIMARY KEY (ITEM, REC)
);

-- Hired labour in agriculture.
CREATE TABLE AO_YATOININHI (
    REC            INTEGER NOT NULL,
    SIMEI          VARCHAR(40) DEFAULT '' NOT NULL,
    NISUU          INTEGER DEFAULT 0 NOT NULL,
    SIKYU_GENKIN   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SIKYU_GENBUTU  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SIKYU_GOKEI    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    GENSENZEIGAKU  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_YATOININHI PRIMARY KEY (REC)
);

-- Rearing costs of fruit trees and draught animals. The acquisition date is printed as
-- era sign plus era year, month and day, each kept as text.
CREATE TABLE AO_KAJYU (
    REC                  INTEGER NOT NULL,
    MEISHOU1             VARCHAR(20) DEFAULT '' NOT NULL,
    MEISHOU2             VARCHAR(20) DEFAULT '' NOT NULL,
    SYUTOKUHIZUKE_YY     VARCHAR(4) DEFAULT '' NOT NULL,
    SYUTOKUHIZUKE_MM     VARCHAR(2) DEFAULT '' NOT NULL,
    SYUTOKUHIZUKE_DD     VARCHAR(2) DEFAULT '' NOT NULL,
    ZENNENKURIKOSIGAKU   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    IKUSEI_SYUBYOUHI     NUMERIC(16,4) DEFAULT 0 NOT NULL,
    IKUSEI_HIRYOUHI      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    IKUSEI_SYOKEI        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    IKUSEI_SYUNYUGAKU    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    IKUSEI_KASANGAKU     NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SYUTOKUGAKU          NUMERIC(16,4) DEFAULT 0 NOT NULL,
    YOKUNENKURIKOSIGAKU  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_KAJYU PRIMARY KEY (REC)
);

-- The rearing-cost calculation method, one text line per REC.
CREATE TABLE AO_KAJYU_KEISAN (
    REC           INTEGER NOT NULL,
    KEISANHOUHOU  VARCHAR(100) DEFAULT '' NOT NULL,
    CONSTRAINT PK_AO_KAJYU_KEISAN PRIMARY KEY (REC)
);

-- Land rent and lease charges in agriculture.
CREATE TABLE AO_TIDAI_CHINSHAKU (
    REC           INTEGER NOT NULL,
    JYUSHO1       VARCHAR(40) DEFAULT '' NOT NULL,
    JYUSHO2       VARCHAR(40) DEFAULT '' NOT NULL,
    KOSAKURYO     VARCHAR(20) DEFAULT '' NOT NULL,
    MENSEKI       NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SHIHARAIGAKU  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_AO_TIDAI_CHINSHAKU PRIMARY KEY (REC)
);


-- =============================================================================================
-- Fixed-asset register
--
-- ISINP... columns are 1 when the value beside them was entered by hand and 0 when it is
-- computed. Methods (GSHOUHOU): 1 straight line, 2 declining balance, 3 equal instalments,
-- 4 lump sum over 36 months, 5 small asset written off, 6 lease-period straight line.
-- =============================================================================================

CREATE TABLE KS_SISAN (
    REC                        INTEGER NOT NULL,
    SCODE                      VARCHAR(6) CHARACTER SET ASCII DEFAULT ' ' NOT NULL,
    -- Management number, the schedule lists assets in this order, so it is text that sorts.
    KANRI                      VARCHAR(10) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    KCODE                      VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    HCODE                      VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    BCODE                      VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    MEISYOU                    VARCHAR(40) DEFAULT '' NOT NULL,
    SURYO                      NUMERIC(16,4) DEFAULT 0 NOT NULL,
    JYOKYO                     INTEGER DEFAULT 0 NOT NULL,
    GSKAHI                     INTEGER DEFAULT 0 NOT NULL,
    GSHOUHOU                   INTEGER DEFAULT 1 NOT NULL,
    GSSISANZEI                 INTEGER DEFAULT 0 NOT NULL,
    SYUTODATE                  TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    -- Journal rows of the acquisition and of the disposal.
    SYUTOSWK                   INTEGER DEFAULT 0 NOT NULL,
    SIHAKCODE                  VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    SIHAHCODE                  VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    KOUNYUTAXCODE              INTEGER DEFAULT 0 NOT NULL,
    KOUNYUKIN                  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KOUNYUTAX                  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KOUNYUTAXCALCU             INTEGER DEFAULT 0 NOT NULL,
    ISINPKOUNYUTAX             INTEGER DEFAULT 0 NOT NULL,
    SYUTOKIN                   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    ISINPSYUTOKIN              INTEGER DEFAULT 0 NOT NULL,
    KISYUMISYOUKIN             NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KISOKIN                    NUMERIC(16,4) DEFAULT 0 NOT NULL,
    ISINPKISOKIN               INTEGER DEFAULT 0 NOT NULL,
    TAIYOUYY                   INTEGER DEFAULT 0 NOT NULL,
    SYOURITU                   NUMERIC(16,4) DEFAULT 0 NOT NULL,
    ISINPSYOURITU              INTEGER DEFAULT 0 NOT NULL,
    JYOBAI                     INTEGER DEFAULT 0 NOT NULL,
    GENSYODATE                 TIMESTAMP DEFAULT '1899-12-30 00:00:00' NOT NULL,
    GENSYOSWK                  INTEGER DEFAULT 0 NOT NULL,
    SYUNYUKCODE                VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    SYUNYUHCODE                VARCHAR(6) CHARACTER SET ASCII DEFAULT '' NOT NULL,
    BAIKYAKUTAXCODE            INTEGER DEFAULT 0 NOT NULL,
    BAIKYAKUKIN                NUMERIC(16,4) DEFAULT 0 NOT NULL,
    BAIKYAKUTAX                NUMERIC(16,4) DEFAULT 0 NOT NULL,
    BAIKYAKUTAXCALCU           INTEGER DEFAULT 0 NOT NULL,
    ISINPBAIKYAKUTAX           INTEGER DEFAULT 0 NOT NULL,
    -- First and last depreciation month as month numbers of the fiscal year (1 to 12): the
    -- months depreciated are SYOUKIKANEND - SYOUKIKANSTR + 1.
    SYOUKIKANSTR               INTEGER DEFAULT 1 NOT NULL,
    SYOUKIKANEND               INTEGER DEFAULT 12 NOT NULL,
    ISINPSYOUKIKAN             INTEGER DEFAULT 0 NOT NULL,
    FUTUSYOUKIN                NUMERIC(16,4) DEFAULT 0 NOT NULL,
    ISINPFUTUSYOUKIN           INTEGER DEFAULT 0 NOT NULL,
    WARISYOUKIN                NUMERIC(16,4) DEFAULT 0 NOT NULL,
    SYOUKINKEI                 NUMERIC(16,4) DEFAULT 0 NOT NULL,
    MATUMISYOUKIN              NUMERIC(16,4) DEFAULT 0 NOT NULL,
    TEKIYO                     VARCHAR(40) DEFAULT '' NOT NULL,
    TRANSKBN                   INTEGER DEFAULT 0 NOT NULL,
    ZANKAHOSYOUGAKU            NUMERIC(16,4) DEFAULT 0 NOT NULL,
    -- Business-use ratio in percent.
    JIGYOUWARIAI_NEW           NUMERIC(16,4) DEFAULT 100 NOT NULL,
    KAITEISYUTOKUKAGAKU        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    KAITEISYUTOKUKAGAKU_INPUT  NUMERIC(16,4) DEFAULT 0 NOT NULL,
    ISINPKAITEISYUTOKUKAGAKU   INTEGER DEFAULT 0 NOT NULL,
    TEIRITU250                 INTEGER DEFAULT 0 NOT NULL,
    TEIRITU200                 INTEGER DEFAULT 0 NOT NULL,
    TAIYONENSU200              INTEGER DEFAULT 0 NOT NULL,
    SYUTOKUKAGAKUCHOSEI        NUMERIC(16,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_KS_SISAN PRIMARY KEY (REC)
);
CREATE INDEX IX_KS_SISAN_KANRI ON KS_SISAN (KANRI, REC);


-- =============================================================================================
-- Balance source of the financial statements
-- =============================================================================================

SET TERM ^ ;

-- One row per statement line (EXTERKS, in KGROUP, SUBREC order) that has at least one account
-- with an opening row. Accounts belong to a line through KAMOKUMST.EXT1_KS.
--
-- TAX = 1 gives tax-exclusive movements: every account drops its tax part, except the
-- output-tax and input-tax accounts (found in ACCDEF2 by name), which keep their own amounts
-- and in addition receive, period by period and on the side they were posted, all output tax
-- (KAMOKU_TAX class 1) or all input tax (class 2). Any other TAX is tax-inclusive.
-- Books that begin after the first month (ACCDEF1.KAISINO 2 to 12) carry the periods before
-- the start in their openings: tax-exclusive, KAISIZAN drops the tax part of those periods
-- (KAMOKU_PZ.ZEIGAKU) and the tax accounts receive the tax totals of those periods in KAISIZAN
-- and ZANPnn instead of KARnn and KASnn, so that the year reads as if the books had begun
-- with it. The previous-year columns drop the tax part in the same way; the two tax accounts
-- only keep their own amounts there: KAMOKU_TAX holds the current year alone.
--
-- ZENTAX = 1 asks for the previous year (KISHU1, ZANM15 to ZANM00)
-- for any other value those columns are 0. KISHU0 and ZANP01 to ZANP15 (the part of
-- the fiscal year before the books begin) are always filled.
--
-- Choices made where the contract leaves room:
-- * Lines with the same KGROUP and SUBREC come in REC order.
-- * A caption that is blank after trimming counts as no caption.
-- * KAMOKUMST.USE does not matter: having an opening row is what admits an account.
-- * The tax receipts go to the line of each tax account once, even when both tax accounts
--   share one line (then that line receives both classes).
CREATE PROCEDURE SP_SISANHYO_KESSAN (
    TAX     INTEGER,
    ZENTAX  INTEGER)
RETURNS (
    GROUPM1   VARCHAR(6) CHARACTER SET ASCII,
    GROUPM2   VARCHAR(6) CHARACTER SET ASCII,
    MSTREC    INTEGER,
    SUBREC    INTEGER,
    USERCODE  VARCHAR(6) CHARACTER SET ASCII,
    KCODE     VARCHAR(6) CHARACTER SET ASCII,
    KNAME     VARCHAR(20),
    BSPL      VARCHAR(1) CHARACTER SET ASCII,
    TAISHAKU  INTEGER,
    KAISIZAN  NUMERIC(16,4),
    KAR01 NUMERIC(16,4), KAR02 NUMERIC(16,4), KAR03 NUMERIC(16,4), KAR04 NUMERIC(16,4),
    KAR05 NUMERIC(16,4), KAR06 NUMERIC(16,4), KAR07 NUMERIC(16,4), KAR08 NUMERIC(16,4),
    KAR09 NUMERIC(16,4), KAR10 NUMERIC(16,4), KAR11 NUMERIC(16,4), KAR12 NUMERIC(16,4),
    KAR13 NUMERIC(16,4), KAR14 NUMERIC(16,4), KAR15 NUMERIC(16,4), KAR16 NUMERIC(16,4),
    KAS01 NUMERIC(16,4), KAS02 NUMERIC(16,4), KAS03 NUMERIC(16,4), KAS04 NUMERIC(16,4),
    KAS05 NUMERIC(16,4), KAS06 NUMERIC(16,4), KAS07 NUMERIC(16,4), KAS08 NUMERIC(16,4),
    KAS09 NUMERIC(16,4), KAS10 NUMERIC(16,4), KAS11 NUMERIC(16,4), KAS12 NUMERIC(16,4),
    KAS13 NUMERIC(16,4), KAS14 NUMERIC(16,4), KAS15 NUMERIC(16,4), KAS16 NUMERIC(16,4),
    KISHU1  NUMERIC(16,4),
    ZANM15 NUMERIC(16,4), ZANM14 NUMERIC(16,4), ZANM13 NUMERIC(16,4), ZANM12 NUMERIC(16,4),
    ZANM11 NUMERIC(16,4), ZANM10 NUMERIC(16,4), ZANM09 NUMERIC(16,4), ZANM08 NUMERIC(16,4),
    ZANM07 NUMERIC(16,4), ZANM06 NUMERIC(16,4), ZANM05 NUMERIC(16,4), ZANM04 NUMERIC(16,4),
    ZANM03 NUMERIC(16,4), ZANM02 NUMERIC(16,4), ZANM01 NUMERIC(16,4), ZANM00 NUMERIC(16,4),
    KISHU0  NUMERIC(16,4),
    ZANP01 NUMERIC(16,4), ZANP02 NUMERIC(16,4), ZANP03 NUMERIC(16,4), ZANP04 NUMERIC(16,4),
    ZANP05 NUMERIC(16,4), ZANP06 NUMERIC(16,4), ZANP07 NUMERIC(16,4), ZANP08 NUMERIC(16,4),
    ZANP09 NUMERIC(16,4), ZANP10 NUMERIC(16,4), ZANP11 NUMERIC(16,4), ZANP12 NUMERIC(16,4),
    ZANP13 NUMERIC(16,4), ZANP14 NUMERIC(16,4), ZANP15 NUMERIC(16,4))
AS
    DECLARE VARIABLE EXCLUSIVE   INTEGER;
    DECLARE VARIABLE PREVYEAR    INTEGER;
    DECLARE VARIABLE OUTTAXCODE  VARCHAR(6) CHARACTER SET ASCII;
    DECLARE VARIABLE INTAXCODE   VARCHAR(6) CHARACTER SET ASCII;
    DECLARE VARIABLE CAPTION     VARCHAR(20);
    DECLARE VARIABLE ACCTNAME    VARCHAR(14);
    DECLARE VARIABLE ACCTCOUNT   INTEGER;
    DECLARE VARIABLE HASOUTTAX   INTEGER;
    DECLARE VARIABLE HASINTAX    INTEGER;
    DECLARE VARIABLE PRESTART    INTEGER;
    DECLARE VARIABLE DEBITNATURE INTEGER;
BEGIN
    EXCLUSIVE = IIF(TAX = 1, 1, 0);
    PREVYEAR = IIF(ZENTAX = 1, 1, 0);

    -- Periods before the books begin: month m of the year is period m + (m - 1) / 3.
    PRESTART = 0;
    SELECT IIF(A.KAISINO BETWEEN 2 AND 12, A.KAISINO - 1 + (A.KAISINO - 1) / 3, 0)
    FROM ACCDEF1 A WHERE A.REC = 1
    INTO :PRESTART;
    PRESTART = COALESCE(PRESTART, 0);

    -- Unset system accounts match no account (NULL never compares equal).
    OUTTAXCODE = NULL;
    INTAXCODE = NULL;
    SELECT A.KCODE FROM ACCDEF2 A WHERE A.KNAME = '仮受消費税' INTO :OUTTAXCODE;
    SELECT A.KCODE FROM ACCDEF2 A WHERE A.KNAME = '仮払消費税' INTO :INTAXCODE;

    FOR SELECT E.REC, E.SUBREC, E.KNAME1
        FROM EXTERKS E
        ORDER BY E.KGROUP, E.SUBREC, E.REC
        INTO :MSTREC, :SUBREC, :CAPTION
    DO
    BEGIN
        -- The accounts of the line, the last one in KCODE order gives codes, name and class.
        ACCTCOUNT = 0;
        HASOUTTAX = 0;
        HASINTAX = 0;
        FOR SELECT K.KCODE, K.USERCODE, K.KNAME, K.GROUPM1, K.GROUPM2, K.BPFLG, K.DAC
            FROM KAMOKUMST K
            WHERE K.EXT1_KS = :MSTREC
              AND EXISTS (SELECT 1 FROM KAMOKU_SZ S WHERE S.KCODE = K.KCODE)
            ORDER BY K.KCODE
            INTO :KCODE, :USERCODE, :ACCTNAME, :GROUPM1, :GROUPM2, :BSPL, :TAISHAKU
        DO
        BEGIN
            ACCTCOUNT = ACCTCOUNT + 1;
            IF (KCODE = OUTTAXCODE) THEN HASOUTTAX = 1;
            IF (KCODE = INTAXCODE) THEN HASINTAX = 1;
        END

        IF (ACCTCOUNT > 0) THEN
        BEGIN
            IF (TRIM(COALESCE(CAPTION, '')) = '') THEN
                KNAME = ACCTNAME;
            ELSE
                KNAME = CAPTION;
            -- Codes only for a line that shows exactly one account under its own name.
            IF (ACCTCOUNT <> 1 OR TRIM(COALESCE(CAPTION, '')) <> '') THEN
            BEGIN
                KCODE = '-';
                USERCODE = '-';
            END

            -- Openings.
            SELECT COALESCE(SUM(S.KAISIZAN), 0), COALESCE(SUM(S.KISHU0), 0),
                   COALESCE(SUM(IIF(:PREVYEAR = 1, S.KISHU1, 0)), 0)
            FROM KAMOKU_SZ S
            JOIN KAMOKUMST K ON K.KCODE = S.KCODE
            WHERE K.EXT1_KS = :MSTREC
            INTO :KAISIZAN, :KISHU0, :KISHU1;

            -- Tax-exclusive books that begin during the year: the opening of the books loses the
            -- tax of the periods before them, which the tax accounts receive (by the line's nature).
            DEBITNATURE = IIF(TAISHAKU IN (1, 4), 1, 0);
            IF (EXCLUSIVE = 1 AND PRESTART > 0) THEN
            BEGIN
                KAISIZAN = KAISIZAN - (
                    SELECT COALESCE(SUM(P.ZEIGAKU), 0)
                    FROM KAMOKU_PZ P
                    JOIN KAMOKUMST K ON K.KCODE = P.KCODE
                    WHERE K.EXT1_KS = :MSTREC
                      AND EXISTS (SELECT 1 FROM KAMOKU_SZ S WHERE S.KCODE = K.KCODE)
                      AND P.KCODE IS DISTINCT FROM :OUTTAXCODE
                      AND P.KCODE IS DISTINCT FROM :INTAXCODE
                      AND P.MNUM BETWEEN 1 AND :PRESTART);
                KAISIZAN = KAISIZAN + (
                    SELECT COALESCE(SUM(IIF(:DEBITNATURE = 1, T.KAR_TAX - T.KAS_TAX, T.KAS_TAX - T.KAR_TAX)), 0)
                    FROM KAMOKU_TAX T
                    WHERE T.MNUM BETWEEN 1 AND :PRESTART
                      AND ((T.KKUBUN = 1 AND :HASOUTTAX = 1) OR (T.KKUBUN = 2 AND :HASINTAX = 1)));
            END

            -- Debits and credits of periods 1 to 16.
            SELECT
                COALESCE(SUM(IIF(X.MNUM = 1, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 1, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 2, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 2, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 3, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 3, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 4, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 4, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 5, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 5, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 6, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 6, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 7, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 7, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 8, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 8, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 9, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 9, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 10, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 10, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 11, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 11, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 12, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 12, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 13, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 13, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 14, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 14, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 15, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 15, X.CR, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 16, X.DR, 0)), 0), COALESCE(SUM(IIF(X.MNUM = 16, X.CR, 0)), 0)
            FROM (
                -- The accounts themselves, with or without their tax part.
                SELECT M.MNUM AS MNUM,
                       M.KAR_NUK + IIF(:EXCLUSIVE = 1
                                       AND M.KCODE IS DISTINCT FROM :OUTTAXCODE
                                       AND M.KCODE IS DISTINCT FROM :INTAXCODE, 0, M.KAR_TAX) AS DR,
                       M.KAS_NUK + IIF(:EXCLUSIVE = 1
                                       AND M.KCODE IS DISTINCT FROM :OUTTAXCODE
                                       AND M.KCODE IS DISTINCT FROM :INTAXCODE, 0, M.KAS_TAX) AS CR
                FROM KAMOKU_MS M
                JOIN KAMOKUMST K ON K.KCODE = M.KCODE
                WHERE K.EXT1_KS = :MSTREC
                  AND EXISTS (SELECT 1 FROM KAMOKU_SZ S WHERE S.KCODE = K.KCODE)
                UNION ALL
                -- Tax-exclusive: the tax of all postings moves to the tax accounts.
                SELECT T.MNUM, T.KAR_TAX, T.KAS_TAX
                FROM KAMOKU_TAX T
                WHERE :EXCLUSIVE = 1
                  AND T.MNUM > :PRESTART
                  AND ((T.KKUBUN = 1 AND :HASOUTTAX = 1) OR (T.KKUBUN = 2 AND :HASINTAX = 1))
            ) X
            INTO :KAR01, :KAS01, :KAR02, :KAS02, :KAR03, :KAS03, :KAR04, :KAS04,
                 :KAR05, :KAS05, :KAR06, :KAS06, :KAR07, :KAS07, :KAR08, :KAS08,
                 :KAR09, :KAS09, :KAR10, :KAS10, :KAR11, :KAS11, :KAR12, :KAS12,
                 :KAR13, :KAS13, :KAR14, :KAS14, :KAR15, :KAS15, :KAR16, :KAS16;

            -- Previous year (MNUM -15 to 0) and the part of this year before the books begin
            -- (MNUM 1 to 15).
            SELECT
                COALESCE(SUM(IIF(X.MNUM = -15, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -14, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -13, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -12, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -11, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -10, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -9, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -8, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -7, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -6, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -5, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -4, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -3, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -2, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = -1, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 0, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 1, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 2, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 3, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 4, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 5, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 6, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 7, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 8, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 9, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 10, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 11, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 12, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 13, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 14, X.AMT, 0)), 0),
                COALESCE(SUM(IIF(X.MNUM = 15, X.AMT, 0)), 0)
            FROM (
                SELECT P.MNUM AS MNUM,
                       P.NUKIZAN + IIF(:EXCLUSIVE = 1
                                       AND P.KCODE IS DISTINCT FROM :OUTTAXCODE
                                       AND P.KCODE IS DISTINCT FROM :INTAXCODE, 0, P.ZEIGAKU) AS AMT
                FROM KAMOKU_PZ P
                JOIN KAMOKUMST K ON K.KCODE = P.KCODE
                WHERE K.EXT1_KS = :MSTREC
                  AND EXISTS (SELECT 1 FROM KAMOKU_SZ S WHERE S.KCODE = K.KCODE)
                  AND (P.MNUM > 0 OR :PREVYEAR = 1)
                UNION ALL
                -- Tax-exclusive: the tax of the periods before the books, as in the opening.
                SELECT T.MNUM, IIF(:DEBITNATURE = 1, T.KAR_TAX - T.KAS_TAX, T.KAS_TAX - T.KAR_TAX)
                FROM KAMOKU_TAX T
                WHERE :EXCLUSIVE = 1
                  AND T.MNUM BETWEEN 1 AND :PRESTART
                  AND ((T.KKUBUN = 1 AND :HASOUTTAX = 1) OR (T.KKUBUN = 2 AND :HASINTAX = 1))
            ) X
            INTO :ZANM15, :ZANM14, :ZANM13, :ZANM12, :ZANM11, :ZANM10, :ZANM09, :ZANM08,
                 :ZANM07, :ZANM06, :ZANM05, :ZANM04, :ZANM03, :ZANM02, :ZANM01, :ZANM00,
                 :ZANP01, :ZANP02, :ZANP03, :ZANP04, :ZANP05, :ZANP06, :ZANP07, :ZANP08,
                 :ZANP09, :ZANP10, :ZANP11, :ZANP12, :ZANP13, :ZANP14, :ZANP15;

            SUSPEND;
        END
    END
END^

SET TERM ; ^
