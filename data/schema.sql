-- Odex database: the six tables of the fleet records.
-- Plain statements, each ended by a semicolon, run in order on an empty file.
--
-- Storage forms, chosen so that values read well in the sqlite3 shell and compare in SQL:
--   date-time  TEXT 'yyyy-MM-dd HH:mm:ss'
--   boolean    0 / 1
--   currency   declared "DECIMAL BLOB(19,4)": 19 digits, 4 after the point. The word BLOB keeps
--              SQLite from converting what is written (a NUMERIC column would round a text like
--              '99999999999999.9999' to 15 digits). Amounts are written as numbers when a double
--              holds them exactly (at most 15 digits), otherwise as their exact decimal text.
-- Rows are identified by rowid; FisaMasina.id is a plain integer that is never filled.
-- No foreign keys: the program keeps the relations itself.

CREATE TABLE Masini (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  ProductName VARCHAR(50),
  Proprietar VARCHAR(100),
  CategoryID INTEGER,
  SupplierID INTEGER,
  SerialNumber VARCHAR(15),
  SoldKM INTEGER,
  SoldLitri INTEGER,
  KmParcursi INTEGER,
  Combustibil VARCHAR(50),
  Activa BOOLEAN,
  Ultimaincarcare DATETIME,
  Comentariu VARCHAR(255),
  An SMALLINT,
  Comentariu1 VARCHAR(50),
  Telefon VARCHAR(50),
  KmParcursiTotal INTEGER,
  Id_firma SMALLINT
);

CREATE TABLE Istoric (
  EventID INTEGER PRIMARY KEY AUTOINCREMENT,
  nrauto INTEGER,
  DataAlimentarii DATETIME,
  CantitateComb INTEGER,
  KmTotal INTEGER,
  KmParcursi INTEGER,
  Prettotal DECIMAL BLOB(19,4),
  Pretpeunitate DECIMAL BLOB(19,4),
  Nrbon VARCHAR(50),
  Consum100 DOUBLE,
  Lei100 DECIMAL BLOB(19,4),
  Raport DOUBLE,
  TipComb VARCHAR(1)
);

CREATE TABLE FisaMasina (
  id INTEGER,
  id_masina INTEGER,
  Descriere VARCHAR(255),
  Datain DATETIME,
  Dataout DATETIME,
  Reparatii TEXT,
  Costuri DECIMAL BLOB(19,4),
  NumeService VARCHAR(100),
  Numetehnician VARCHAR(80),
  Asigurari VARCHAR(50)
);

CREATE TABLE IstoricCurse (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Id_masina INTEGER,
  Id_Sofer INTEGER,
  Destinatia VARCHAR(255),
  Data DATETIME,
  Inceputulactivitatii VARCHAR(10),
  Kmbordstart INTEGER,
  Sfarsitulactivitatii VARCHAR(10),
  Kmbordsfarsit INTEGER,
  Kminterespersonal INTEGER
);

CREATE TABLE Soferi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Nume VARCHAR(100),
  Id_firma SMALLINT,
  CNP VARCHAR(20),
  Adresa VARCHAR(255),
  Telefon VARCHAR(20)
);

CREATE TABLE Firme (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Denumire VARCHAR(255),
  Adresa VARCHAR(255),
  CUI VARCHAR(20),
  J VARCHAR(20),
  Sediu VARCHAR(255)
);

CREATE INDEX Istoric_nrauto ON Istoric (nrauto);
CREATE INDEX FisaMasina_id_masina ON FisaMasina (id_masina);
CREATE INDEX IstoricCurse_Id_masina ON IstoricCurse (Id_masina);
CREATE INDEX Soferi_Id_firma ON Soferi (Id_firma);
