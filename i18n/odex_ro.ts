<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ro_RO" sourcelanguage="en">
<context>
    <name>ds</name>
    <message>
        <source>Table %1 has no one-column primary key</source>
        <translation>Tabela %1 nu are o cheie primara de o singura coloana</translation>
    </message>
    <message>
        <source>The record was changed by another user</source>
        <translation>Inregistrarea a fost modificata de alt utilizator</translation>
    </message>
    <message>
        <source>The record was deleted by another user</source>
        <translation>Inregistrarea a fost stearsa de alt utilizator</translation>
    </message>
    <message>
        <source>Cannot connect to the database server (host %1, port %2, database %3): %4</source>
        <translation>Nu se poate face legatura cu serverul bazei de date (gazda %1, portul %2, baza de date %3): %4</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memorie insuficienta</translation>
    </message>
    <message>
        <source>The connection &quot;%1&quot; cannot be read: %2</source>
        <translation>Legatura &quot;%1&quot; nu poate fi citita: %2</translation>
    </message>
    <message>
        <source>The connection option %1 cannot contain &apos;;&apos;</source>
        <translation>Optiunea de legatura %1 nu poate contine &apos;;&apos;</translation>
    </message>
    <message>
        <source>The row was not found in table %1</source>
        <translation>Inregistrarea nu a fost gasita in tabela %1</translation>
    </message>
</context>
<context>
    <name>ds::Connection</name>
    <message>
        <source>The database file &quot;%1&quot; does not exist</source>
        <translation>Fisierul bazei de date &quot;%1&quot; nu exista</translation>
    </message>
    <message>
        <source>The database file &quot;%1&quot; cannot be read</source>
        <translation>Fisierul bazei de date &quot;%1&quot; nu poate fi citit</translation>
    </message>
    <message>
        <source>Cannot open the database file &quot;%1&quot;: %2</source>
        <translation>Fisierul bazei de date &quot;%1&quot; nu poate fi deschis: %2</translation>
    </message>
    <message>
        <source>The database is not open</source>
        <translation>Baza de date nu este deschisa</translation>
    </message>
</context>
<context>
    <name>ds::Currency</name>
    <message>
        <source>The amount %1 is outside the range of a currency value</source>
        <translation>Suma %1 depaseste valorile admise pentru o suma de bani</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an amount with at most 4 decimals</source>
        <translation>&quot;%1&quot; nu este o suma cu cel mult 4 zecimale</translation>
    </message>
</context>
<context>
    <name>ds::Dataset</name>
    <message>
        <source>Dataset %1 is closed</source>
        <translation>Setul de date %1 este inchis</translation>
    </message>
    <message>
        <source>Dataset %1 is read-only</source>
        <translation>Setul de date %1 poate fi doar citit</translation>
    </message>
    <message>
        <source>Dataset %1 has no such field</source>
        <translation>Setul de date %1 nu are acest camp</translation>
    </message>
    <message>
        <source>Dataset %1 has no field &apos;%2&apos;</source>
        <translation>Setul de date %1 nu are campul &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos;: dataset %2 is not being edited</source>
        <translation>Campul &apos;%1&apos;: setul de date %2 nu este in editare</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; is read-only</source>
        <translation>Campul &apos;%1&apos; poate fi doar citit</translation>
    </message>
    <message>
        <source>Cannot delete from dataset %1: it has no rows</source>
        <translation>Nu se poate sterge din setul de date %1: nu are inregistrari</translation>
    </message>
</context>
<context>
    <name>ds::Field</name>
    <message>
        <source>Field &apos;%1&apos;: &quot;%2&quot; is not a whole number</source>
        <translation>Campul &apos;%1&apos;: &quot;%2&quot; nu este un numar intreg</translation>
    </message>
</context>
<context>
    <name>ds::FieldError</name>
    <message>
        <source>Field &quot;%1&quot;: %2</source>
        <translation>Campul &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>ds::Filter</name>
    <message>
        <source>unexpected &quot;%1&quot;</source>
        <translation>&quot;%1&quot; neasteptat</translation>
    </message>
    <message>
        <source>Invalid filter expression &quot;%1&quot;: %2 at position %3</source>
        <translation>Expresie de filtrare gresita &quot;%1&quot;: %2 la pozitia %3</translation>
    </message>
    <message>
        <source>&quot;)&quot; expected</source>
        <translation>lipseste &quot;)&quot;</translation>
    </message>
    <message>
        <source>&quot;like&quot; expected after &quot;not&quot;</source>
        <translation>dupa &quot;not&quot; trebuie sa urmeze &quot;like&quot;</translation>
    </message>
    <message>
        <source>a field name must stand before &quot;like&quot;</source>
        <translation>inainte de &quot;like&quot; trebuie sa fie numele unui camp</translation>
    </message>
    <message>
        <source>a comparison operator expected at the end</source>
        <translation>lipseste un operator de comparatie la sfarsit</translation>
    </message>
    <message>
        <source>a comparison operator or &quot;like&quot; expected</source>
        <translation>se astepta un operator de comparatie sau &quot;like&quot;</translation>
    </message>
    <message>
        <source>a pattern expected after &quot;like&quot;</source>
        <translation>dupa &quot;like&quot; trebuie sa urmeze un model</translation>
    </message>
    <message>
        <source>unterminated text</source>
        <translation>text neinchis</translation>
    </message>
    <message>
        <source>a field or value expected at the end</source>
        <translation>lipseste un camp sau o valoare la sfarsit</translation>
    </message>
    <message>
        <source>unterminated date</source>
        <translation>data neinchisa</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date in the form %2</source>
        <translation>&quot;%1&quot; nu este o data de forma %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>&quot;%1&quot; nu este un numar</translation>
    </message>
    <message>
        <source>&quot;]&quot; expected</source>
        <translation>lipseste &quot;]&quot;</translation>
    </message>
    <message>
        <source>a field or value expected</source>
        <translation>se astepta un camp sau o valoare</translation>
    </message>
    <message>
        <source>unknown field &quot;%1&quot;</source>
        <translation>campul &quot;%1&quot; nu exista</translation>
    </message>
    <message>
        <source>Invalid filter expression: it is empty</source>
        <translation>Expresie de filtrare gresita: este goala</translation>
    </message>
    <message>
        <source>Invalid filter expression: too many levels at position %1</source>
        <translation>Expresie de filtrare gresita: prea multe niveluri la pozitia %1</translation>
    </message>
</context>
<context>
    <name>ds::QueryDataset</name>
    <message>
        <source>Dataset %1 has no parameter number %2</source>
        <translation>Setul de date %1 nu are parametrul cu numarul %2</translation>
    </message>
    <message>
        <source>Dataset %1 has no parameter &apos;%2&apos;</source>
        <translation>Setul de date %1 nu are parametrul &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Dataset %1: the query has no SELECT</source>
        <translation>Setul de date %1: interogarea nu are SELECT</translation>
    </message>
    <message>
        <source>Dataset %1: the query returns no column &apos;%2&apos; for field &apos;%3&apos;</source>
        <translation>Setul de date %1: interogarea nu intoarce coloana &apos;%2&apos; pentru campul &apos;%3&apos;</translation>
    </message>
</context>
<context>
    <name>ds::Storage</name>
    <message>
        <source>%1 is not a whole number</source>
        <translation>%1 nu este un numar intreg</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number</source>
        <translation>&quot;%1&quot; nu este un numar intreg</translation>
    </message>
    <message>
        <source>a value of type %1 is not a whole number</source>
        <translation>o valoare de tipul %1 nu este un numar intreg</translation>
    </message>
    <message>
        <source>%1 is outside the range %2 to %3</source>
        <translation>%1 nu este intre %2 si %3</translation>
    </message>
    <message>
        <source>the text is %1 characters long; at most %2 fit</source>
        <translation>textul are %1 caractere; incap cel mult %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a boolean</source>
        <translation>&quot;%1&quot; nu este o valoare logica</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date</source>
        <translation>&quot;%1&quot; nu este o data calendaristica</translation>
    </message>
    <message>
        <source>a value of type %1 is not a date</source>
        <translation>o valoare de tipul %1 nu este o data calendaristica</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <translation>%1 este prea mare</translation>
    </message>
    <message>
        <source>a value of type %1 is not an amount</source>
        <translation>o valoare de tipul %1 nu este o suma de bani</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>&quot;%1&quot; nu este un numar</translation>
    </message>
    <message>
        <source>a value of type %1 is not a number</source>
        <translation>o valoare de tipul %1 nu este un numar</translation>
    </message>
    <message>
        <source>True</source>
        <translation>Da</translation>
    </message>
    <message>
        <source>False</source>
        <translation>Nu</translation>
    </message>
</context>
<context>
    <name>ds::TableDataset</name>
    <message>
        <source>Dataset %1 has no field &apos;%2&apos;</source>
        <translation>Setul de date %1 nu are campul &apos;%2&apos;</translation>
    </message>
</context>
<context>
    <name>dw::DataGrid</name>
    <message>
        <source>Delete record?</source>
        <translation>Delete record?</translation>
    </message>
</context>
<context>
    <name>dw::DbNavigator</name>
    <message>
        <source>Move to first record</source>
        <translation>Move to first record</translation>
    </message>
    <message>
        <source>Move to prior record</source>
        <translation>Move to prior record</translation>
    </message>
    <message>
        <source>Move to next record</source>
        <translation>Move to next record</translation>
    </message>
    <message>
        <source>Move to last record</source>
        <translation>Move to last record</translation>
    </message>
    <message>
        <source>Insert new record</source>
        <translation>Insert new record</translation>
    </message>
    <message>
        <source>Delete current record</source>
        <translation>Delete current record</translation>
    </message>
    <message>
        <source>Edit current record</source>
        <translation>Edit current record</translation>
    </message>
    <message>
        <source>Post changes of current record</source>
        <translation>Post changes of current record</translation>
    </message>
    <message>
        <source>Cancel changes made to current record</source>
        <translation>Cancel changes made to current record</translation>
    </message>
    <message>
        <source>Filter the dataset</source>
        <translation>Filter the dataset</translation>
    </message>
    <message>
        <source>View current record</source>
        <translation>View current record</translation>
    </message>
    <message>
        <source>Locate a specific record</source>
        <translation>Locate a specific record</translation>
    </message>
    <message>
        <source>Search the dataset</source>
        <translation>Search the dataset</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Delete record?</translation>
    </message>
</context>
<context>
    <name>dw::FilterDialog</name>
    <message>
        <source>Filter</source>
        <translation>Filtru</translation>
    </message>
    <message>
        <source>Active filter: %1</source>
        <translation>Filtru activ: %1</translation>
    </message>
    <message>
        <source>No filter is active.</source>
        <translation>Nu este activ niciun filtru.</translation>
    </message>
    <message>
        <source>Add condition</source>
        <translation>Adauga conditie</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplica</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>Sterge filtrul</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Renunta</translation>
    </message>
    <message>
        <source>Remove condition</source>
        <translation>Sterge conditia</translation>
    </message>
</context>
<context>
    <name>dw::FilterExpression</name>
    <message>
        <source>The value &apos;%1&apos; does not suit the field %2.</source>
        <translation>Valoarea &apos;%1&apos; nu se potriveste campului %2.</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>contine</translation>
    </message>
    <message>
        <source>starts with</source>
        <translation>incepe cu</translation>
    </message>
    <message>
        <source>like</source>
        <translation>like</translation>
    </message>
    <message>
        <source>The field %1 does not exist.</source>
        <translation>Campul %1 nu exista.</translation>
    </message>
</context>
<context>
    <name>dw::LocateDialog</name>
    <message>
        <source>Locate record</source>
        <translation>Cauta inregistrare</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Cauta</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Inchide</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Camp</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valoare</translation>
    </message>
    <message>
        <source>There is no record with %1 = %2.</source>
        <translation>Nu exista nicio inregistrare cu %1 = %2.</translation>
    </message>
</context>
<context>
    <name>dw::LookupComboDlg</name>
    <message>
        <source>Choose a value from the list.</source>
        <translation>Alegeti o valoare din lista.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not in the list.</source>
        <translation>&apos;%1&apos; nu este in lista.</translation>
    </message>
</context>
<context>
    <name>dw::LookupDialog</name>
    <message>
        <source>Lookup</source>
        <translation>Lookup</translation>
    </message>
</context>
<context>
    <name>dw::RecordViewDialog</name>
    <message>
        <source>Record</source>
        <translation>Inregistrare</translation>
    </message>
</context>
<context>
    <name>dw::SearchDialog</name>
    <message>
        <source>Search</source>
        <translation>Cautare</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Camp</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>No record was found.</source>
        <translation>Nu s-a gasit nicio inregistrare.</translation>
    </message>
</context>
<context>
    <name>rpt::Codec</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>The file is neither a PReport (.prt) nor a FastReport (.fr3) template.</source>
        <translation>Fisierul nu este nici sablon PReport (.prt), nici sablon FastReport (.fr3).</translation>
    </message>
    <message>
        <source>The file is too large for a report template: %1 MB, at most %2 MB are opened.</source>
        <translation>Fisierul este prea mare pentru un sablon de raport: %1 MB, se deschid cel mult %2 MB.</translation>
    </message>
</context>
<context>
    <name>rpt::DataInterface</name>
    <message>
        <source>Field &apos;%1&apos; not found</source>
        <translation>Campul &apos;%1&apos; nu a fost gasit</translation>
    </message>
</context>
<context>
    <name>rpt::DelphiStream</name>
    <message>
        <source>too many levels</source>
        <translation>prea multe niveluri</translation>
    </message>
</context>
<context>
    <name>rpt::DesignerBands</name>
    <message>
        <source>Add</source>
        <translation>Adauga</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sterge</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Sus</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Jos</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nume</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Inaltime</translation>
    </message>
    <message>
        <source>Dataset</source>
        <translation>Set de date</translation>
    </message>
    <message>
        <source>Group expression</source>
        <translation>Expresie grup</translation>
    </message>
    <message>
        <source>Band name</source>
        <translation>Nume banda</translation>
    </message>
    <message>
        <source>Band height</source>
        <translation>Inaltime banda</translation>
    </message>
    <message>
        <source>New band</source>
        <translation>Banda noua</translation>
    </message>
    <message>
        <source>Delete band</source>
        <translation>Sterge banda</translation>
    </message>
    <message>
        <source>Move band</source>
        <translation>Muta banda</translation>
    </message>
</context>
<context>
    <name>rpt::DesignerCanvas</name>
    <message>
        <source>(picture)</source>
        <translation>(imagine)</translation>
    </message>
    <message>
        <source>Insert %1</source>
        <translation>Insereaza %1</translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation>Muta %1</translation>
    </message>
    <message>
        <source>Resize %1</source>
        <translation>Redimensioneaza %1</translation>
    </message>
    <message>
        <source>Band height</source>
        <translation>Inaltime banda</translation>
    </message>
    <message>
        <source>Bring to front</source>
        <translation>Aduce in fata</translation>
    </message>
    <message>
        <source>Send to back</source>
        <translation>Trimite in spate</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sterge</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Sterge %1</translation>
    </message>
</context>
<context>
    <name>rpt::DesignerEdits</name>
    <message>
        <source>Report title</source>
        <translation>Titlu raport</translation>
    </message>
    <message>
        <source>Report summary</source>
        <translation>Sumar raport</translation>
    </message>
    <message>
        <source>Page header</source>
        <translation>Antet pagina</translation>
    </message>
    <message>
        <source>Page footer</source>
        <translation>Subsol pagina</translation>
    </message>
    <message>
        <source>Master data</source>
        <translation>Date principale</translation>
    </message>
    <message>
        <source>Detail data</source>
        <translation>Date detaliu</translation>
    </message>
    <message>
        <source>Subdetail data</source>
        <translation>Date subdetaliu</translation>
    </message>
    <message>
        <source>Data header</source>
        <translation>Antet date</translation>
    </message>
    <message>
        <source>Data footer</source>
        <translation>Subsol date</translation>
    </message>
    <message>
        <source>Group header</source>
        <translation>Antet grup</translation>
    </message>
    <message>
        <source>Group footer</source>
        <translation>Subsol grup</translation>
    </message>
    <message>
        <source>Column header</source>
        <translation>Antet coloana</translation>
    </message>
    <message>
        <source>Column footer</source>
        <translation>Subsol coloana</translation>
    </message>
    <message>
        <source>Child band</source>
        <translation>Banda copil</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Suprapunere</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Banda</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagine</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>Obiect</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Cod de bare</translation>
    </message>
    <message>
        <source>Check box</source>
        <translation>Caseta de bifare</translation>
    </message>
</context>
<context>
    <name>rpt::DesignerPrompts</name>
    <message>
        <source>Pictures (*.bmp *.jpg *.jpeg *.png *.gif);;All files (*)</source>
        <translation>Imagini (*.bmp *.jpg *.jpeg *.png *.gif);;Toate fisierele (*)</translation>
    </message>
</context>
<context>
    <name>rpt::DesignerProperties</name>
    <message>
        <source>Select an object on the page to see its properties.</source>
        <translation>Selectati un obiect pe pagina pentru a-i vedea proprietatile.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nume</translation>
    </message>
    <message>
        <source>Left, top</source>
        <translation>Stanga, sus</translation>
    </message>
    <message>
        <source>Width, height</source>
        <translation>Latime, inaltime</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Field or variable...</source>
        <translation>Camp sau variabila...</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Culoare</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Marime</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Stanga</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centru</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Dreapta</translation>
    </message>
    <message>
        <source>Justified</source>
        <translation>Justificat</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Sus</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Mijloc</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Jos</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Aliniere</translation>
    </message>
    <message>
        <source>Wrap words onto the next line</source>
        <translation>Trecere automata pe randul urmator</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Fara</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numar</translation>
    </message>
    <message>
        <source>Date/time</source>
        <translation>Data/ora</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>Logic</translation>
    </message>
    <message>
        <source>Display format</source>
        <translation>Format afisare</translation>
    </message>
    <message>
        <source>Frame and fill</source>
        <translation>Chenar si fundal</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Linii</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Grosime</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Umplere</translation>
    </message>
    <message>
        <source>Fill colour</source>
        <translation>Culoare fundal</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagine</translation>
    </message>
    <message>
        <source>Load from file...</source>
        <translation>Incarca din fisier...</translation>
    </message>
    <message>
        <source>Own size</source>
        <translation>Marime proprie</translation>
    </message>
    <message>
        <source>Stretched</source>
        <translation>Intinsa</translation>
    </message>
    <message>
        <source>Fitted</source>
        <translation>Potrivita</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Afisare</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Dreptunghi</translation>
    </message>
    <message>
        <source>Rounded rectangle</source>
        <translation>Dreptunghi rotunjit</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Elipsa</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triunghi</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>Romb</translation>
    </message>
    <message>
        <source>Horizontal line</source>
        <translation>Linie orizontala</translation>
    </message>
    <message>
        <source>Vertical line</source>
        <translation>Linie verticala</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>Position and size</source>
        <translation>Pozitie si marime</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Marime font</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Aldin</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Cursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Subliniat</translation>
    </message>
    <message>
        <source>Word wrap</source>
        <translation>Trecere pe rand</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Chenar</translation>
    </message>
    <message>
        <source>Frame thickness</source>
        <translation>Grosime chenar</translation>
    </message>
    <message>
        <source>Picture display</source>
        <translation>Afisare imagine</translation>
    </message>
    <message>
        <source>Line thickness</source>
        <translation>Grosime linie</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Variabile</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistem</translation>
    </message>
    <message>
        <source>The file %1 is not a picture.</source>
        <translation>Fisierul %1 nu este o imagine.</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Sus</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Jos</translation>
    </message>
    <message>
        <source>new</source>
        <comment>an object not yet saved</comment>
        <translation>nou</translation>
    </message>
</context>
<context>
    <name>rpt::DesignerWindow</name>
    <message>
        <source>Properties</source>
        <translation>Proprietati</translation>
    </message>
    <message>
        <source>Bands</source>
        <translation>Benzi</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fisier</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nou</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Deschide...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salveaza</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Salveaza ca...</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Previzualizare</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Inchide</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editare</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Anuleaza</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refa</translation>
    </message>
    <message>
        <source>Delete object</source>
        <translation>Sterge obiectul</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insereaza</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Banda</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Raport</translation>
    </message>
    <message>
        <source>Page...</source>
        <translation>Pagina...</translation>
    </message>
    <message>
        <source>Variables...</source>
        <translation>Variabile...</translation>
    </message>
    <message>
        <source>New page</source>
        <translation>Pagina noua</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>Sterge pagina</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grila</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Aliniaza la grila</translation>
    </message>
    <message>
        <source>Report page</source>
        <translation>Pagina raportului</translation>
    </message>
    <message>
        <source>%1 (%2), height %3</source>
        <translation>%1 (%2), inaltime %3</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Pagina %1</translation>
    </message>
    <message>
        <source>(new).</source>
        <translation>(nou).</translation>
    </message>
    <message>
        <source>Report design - %1%2</source>
        <translation>Proiectare raport - %1%2</translation>
    </message>
    <message>
        <source>FastReport report (*.fr3)</source>
        <translation>Raport FastReport (*.fr3)</translation>
    </message>
    <message>
        <source>Model design (*.prt)</source>
        <translation>Model design (*.prt)</translation>
    </message>
    <message>
        <source>The changes to the report have not been saved. Save the changes?</source>
        <translation>Modificarile raportului nu au fost salvate. Salvati modificarile?</translation>
    </message>
    <message>
        <source>Reports (*.prt *.fr3);;Model design (*.prt);;FastReport report (*.fr3);;All files (*)</source>
        <translation>Rapoarte (*.prt *.fr3);;Model design (*.prt);;Raport FastReport (*.fr3);;Toate fisierele (*)</translation>
    </message>
    <message>
        <source>The report could not be saved.
%1</source>
        <translation>Raportul nu a putut fi salvat.
%1</translation>
    </message>
    <message>
        <source>report.</source>
        <translation>raport.</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Pagina</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Variabile</translation>
    </message>
    <message>
        <source>%1 %2: left %3, top %4, width %5, height %6</source>
        <translation>%1 %2: stanga %3, sus %4, latime %5, inaltime %6</translation>
    </message>
</context>
<context>
    <name>rpt::DisplayFormat</name>
    <message>
        <source>January</source>
        <translation>ianuarie</translation>
    </message>
    <message>
        <source>February</source>
        <translation>februarie</translation>
    </message>
    <message>
        <source>March</source>
        <translation>martie</translation>
    </message>
    <message>
        <source>April</source>
        <translation>aprilie</translation>
    </message>
    <message>
        <source>May</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>iunie</translation>
    </message>
    <message>
        <source>July</source>
        <translation>iulie</translation>
    </message>
    <message>
        <source>August</source>
        <translation>august</translation>
    </message>
    <message>
        <source>September</source>
        <translation>septembrie</translation>
    </message>
    <message>
        <source>October</source>
        <translation>octombrie</translation>
    </message>
    <message>
        <source>November</source>
        <translation>noiembrie</translation>
    </message>
    <message>
        <source>December</source>
        <translation>decembrie</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>ian</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>mar</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>apr</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>iun</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>iul</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>aug</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>sep</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>oct</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>noi</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>dec</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>luni</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>marti</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>miercuri</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>joi</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>vineri</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>sambata</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>duminica</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>lun</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mie</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>joi</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>vin</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sam</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dum</translation>
    </message>
</context>
<context>
    <name>rpt::Expression</name>
    <message>
        <source>unexpected &apos;%1&apos;</source>
        <translation>&apos;%1&apos; neasteptat</translation>
    </message>
    <message>
        <source>Syntax error in expression &apos;%1&apos;: %2</source>
        <translation>Eroare de sintaxa in expresia &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>too many levels</source>
        <translation>prea multe niveluri</translation>
    </message>
    <message>
        <source>unterminated string</source>
        <translation>text neinchis</translation>
    </message>
    <message>
        <source>unterminated quoted name</source>
        <translation>nume intre ghilimele neinchis</translation>
    </message>
    <message>
        <source>&apos;%1&apos; expected</source>
        <translation>lipseste &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unexpected end</source>
        <translation>sfarsit neasteptat</translation>
    </message>
    <message>
        <source>unexpected input</source>
        <translation>text neasteptat</translation>
    </message>
    <message>
        <source>name expected</source>
        <translation>lipseste un nume</translation>
    </message>
    <message>
        <source>name expected after &apos;.&apos;</source>
        <translation>dupa &apos;.&apos; trebuie sa urmeze un nume</translation>
    </message>
    <message>
        <source>band name expected in %1</source>
        <translation>in %1 lipseste numele benzii</translation>
    </message>
    <message>
        <source>%1 needs an argument</source>
        <translation>%1 cere un argument</translation>
    </message>
    <message>
        <source>Unknown variable &apos;%1&apos;</source>
        <translation>Variabila &apos;%1&apos; nu exista</translation>
    </message>
    <message>
        <source>Unknown dataset &apos;%1&apos;</source>
        <translation>Setul de date &apos;%1&apos; nu exista</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found in dataset &apos;%2&apos;</source>
        <translation>Campul &apos;%1&apos; nu a fost gasit in setul de date &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Operator &apos;%1&apos; needs numbers, got &apos;%2&apos;</source>
        <translation>Operatorul &apos;%1&apos; cere numere, a primit &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Integer overflow: %1 %2 %3 is outside the range of whole numbers</source>
        <translation>Depasire: %1 %2 %3 iese din domeniul numerelor intregi</translation>
    </message>
    <message>
        <source>%1: %2 is outside the range of whole numbers</source>
        <translation>%1: %2 iese din domeniul numerelor intregi</translation>
    </message>
    <message>
        <source>Division by zero</source>
        <translation>Impartire la zero</translation>
    </message>
    <message>
        <source>Function %1 takes %2 argument(s)</source>
        <translation>Functia %1 primeste %2 argument(e)</translation>
    </message>
    <message>
        <source>Invalid date in %1</source>
        <translation>Data gresita in %1</translation>
    </message>
    <message>
        <source>Invalid time in %1</source>
        <translation>Ora gresita in %1</translation>
    </message>
    <message>
        <source>Unknown function &apos;%1&apos;</source>
        <translation>Functia &apos;%1&apos; nu exista</translation>
    </message>
    <message>
        <source>Unknown function &apos;%1.%2&apos;</source>
        <translation>Functia &apos;%1.%2&apos; nu exista</translation>
    </message>
    <message>
        <source>Syntax error in expression &apos;%1&apos;: &apos;&gt;&apos; expected after the mask</source>
        <translation>Eroare de sintaxa in expresia &apos;%1&apos;: dupa masca trebuie sa urmeze &apos;&gt;&apos;</translation>
    </message>
</context>
<context>
    <name>rpt::Fr3Codec</name>
    <message>
        <source>too many levels</source>
        <translation>prea multe niveluri</translation>
    </message>
    <message>
        <source>Not a FastReport template: the file is not XML.</source>
        <translation>Nu este un sablon FastReport: fisierul nu este XML.</translation>
    </message>
    <message>
        <source>The file ends before the report element.</source>
        <translation>Fisierul se termina inainte de elementul raportului.</translation>
    </message>
    <message>
        <source>Not a FastReport template: the outer element is &lt;%1&gt;, not &lt;TfrxReport&gt;.</source>
        <translation>Nu este un sablon FastReport: elementul exterior este &lt;%1&gt;, nu &lt;TfrxReport&gt;.</translation>
    </message>
    <message>
        <source>The template inherits from &quot;%1&quot; through more than %2 parents.</source>
        <translation>Sablonul mosteneste de la &quot;%1&quot; prin mai mult de %2 parinti.</translation>
    </message>
    <message>
        <source>The template inherits from &quot;%1&quot;, which cannot be found: saved with changes it would lose what it inherits. Put &quot;%1&quot; beside it first.</source>
        <translation>Sablonul mosteneste de la &quot;%1&quot;, care nu a fost gasit: salvat cu modificari, ar pierde ce mosteneste. Puneti intai &quot;%1&quot; langa el.</translation>
    </message>
    <message>
        <source>The template inherits from &quot;%1&quot;, which is not beside it, and holds nothing of its own to print.</source>
        <translation>Sablonul mosteneste de la &quot;%1&quot;, care nu se afla langa el, si nu are nimic al lui de tiparit.</translation>
    </message>
</context>
<context>
    <name>rpt::PageSetupDialog</name>
    <message>
        <source>Page</source>
        <translation>Pagina</translation>
    </message>
    <message>
        <source>Other (%1 x %2 mm)</source>
        <translation>Alta (%1 x %2 mm)</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Hartie</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portret</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Peisaj</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientare</translation>
    </message>
</context>
<context>
    <name>rpt::PdfExport</name>
    <message>
        <source>The report has no pages</source>
        <translation>Raportul nu are pagini</translation>
    </message>
    <message>
        <source>Cannot write file %1</source>
        <translation>Fisierul %1 nu poate fi scris</translation>
    </message>
</context>
<context>
    <name>rpt::Prepare</name>
    <message>
        <source>The report&apos;s script was not run</source>
        <translation>Scriptul raportului nu a fost rulat</translation>
    </message>
    <message>
        <source>Band &apos;%1&apos;: unknown dataset &apos;%2&apos;</source>
        <translation>Banda &apos;%1&apos;: setul de date &apos;%2&apos; nu exista</translation>
    </message>
    <message>
        <source>Band &apos;%1&apos;: %2</source>
        <translation>Banda &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Band &apos;%1&apos; (%2) is not printed</source>
        <translation>Banda &apos;%1&apos; (%2) nu se tipareste</translation>
    </message>
    <message>
        <source>Group &apos;%1&apos;: %2</source>
        <translation>Grupul &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Object &apos;%1&apos; (%2) is not drawn</source>
        <translation>Obiectul &apos;%1&apos; (%2) nu se deseneaza</translation>
    </message>
    <message>
        <source>Object &apos;%1&apos;: unknown band &apos;%2&apos;</source>
        <translation>Obiectul &apos;%1&apos;: banda &apos;%2&apos; nu exista</translation>
    </message>
    <message>
        <source>Value &apos;%1&apos;: %2</source>
        <translation>Valoarea &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Aggregate of band &apos;%1&apos;</source>
        <translation>Totalul benzii &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Highlight of object &apos;%1&apos;</source>
        <translation>Evidentierea obiectului &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Subreport &apos;%1&apos;: page &apos;%2&apos; not found</source>
        <translation>Subraportul &apos;%1&apos;: pagina &apos;%2&apos; nu exista</translation>
    </message>
    <message>
        <source>Unknown dataset &apos;%1&apos;</source>
        <translation>Setul de date &apos;%1&apos; nu exista</translation>
    </message>
    <message>
        <source>Object &apos;%1&apos;</source>
        <translation>Obiectul &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Group band &apos;%1&apos;</source>
        <translation>Banda de grup &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The template inherits from &quot;%1&quot;, which is not beside it: printed without what it inherits</source>
        <translation>Sablonul mosteneste de la &quot;%1&quot;, care nu se afla langa el: se tipareste fara ce mosteneste</translation>
    </message>
    <message>
        <source>The objects of the vertical band &apos;%1&apos; are not drawn</source>
        <translation>Obiectele benzii verticale &apos;%1&apos; nu se deseneaza</translation>
    </message>
</context>
<context>
    <name>rpt::Preparer</name>
    <message>
        <source>Barcode &apos;%1&apos;: the symbology &apos;%2&apos; is not drawn</source>
        <translation>Codul de bare &apos;%1&apos;: simbologia &apos;%2&apos; nu este desenata</translation>
    </message>
</context>
<context>
    <name>rpt::PreviewPageView</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
</context>
<context>
    <name>rpt::PreviewWindow</name>
    <message>
        <source>Preview</source>
        <translation>Previzualizare</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Prima pagina</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Pagina anterioara</translation>
    </message>
    <message>
        <source> Page </source>
        <translation> Pagina </translation>
    </message>
    <message>
        <source> of %1 </source>
        <translation> din %1 </translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Pagina urmatoare</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Ultima pagina</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>Latimea paginii</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Pagina intreaga</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Cauta text</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Cauta</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Tipareste</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>Export PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editare</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fisiere PDF (*.pdf)</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>Imagini PNG (*.png)</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Salvat in %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Inchide</translation>
    </message>
</context>
<context>
    <name>rpt::ProgressWindow</name>
    <message>
        <source>Preparing the report...</source>
        <translation>Se pregateste raportul...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Renunta</translation>
    </message>
    <message>
        <source>Report preparation</source>
        <translation>Pregatire raport</translation>
    </message>
    <message>
        <source>Page %1, row %2</source>
        <translation>Pagina %1, randul %2</translation>
    </message>
</context>
<context>
    <name>rpt::PrtCodec</name>
    <message>
        <source>Not a PReport template: the outer object is of class %1.</source>
        <translation>Nu este un sablon PReport: obiectul exterior este de clasa %1.</translation>
    </message>
    <message>
        <source>The template inherits from a parent template (&quot;%1 %2&quot;), which cannot be loaded.</source>
        <translation>Sablonul mosteneste de la un sablon parinte (&quot;%1 %2&quot;), care nu poate fi incarcat.</translation>
    </message>
</context>
<context>
    <name>rpt::ReportEngine</name>
    <message>
        <source>Variable &apos;%1&apos; is not declared</source>
        <translation>Variabila &apos;%1&apos; nu este declarata</translation>
    </message>
    <message>
        <source>Report is empty</source>
        <translation>Raportul este gol</translation>
    </message>
</context>
<context>
    <name>rpt::SafeWrite</name>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>Fisierul %1 nu poate fi scris: %2</translation>
    </message>
</context>
<context>
    <name>rpt::VariablesDialog</name>
    <message>
        <source>Variables</source>
        <translation>Variabile</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nume</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valoare</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adauga</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sterge</translation>
    </message>
    <message>
        <source>Variable%1</source>
        <translation>Variabila%1</translation>
    </message>
</context>
<context>
    <name>rpt::delphi</name>
    <message>
        <source>The file is empty.</source>
        <translation>Fisierul este gol.</translation>
    </message>
    <message>
        <source>Not a report template: it does not begin with &quot;object&quot;.</source>
        <translation>Nu este un sablon de raport: nu incepe cu &quot;object&quot;.</translation>
    </message>
    <message>
        <source>Unexpected text after a value.</source>
        <translation>Text neasteptat dupa o valoare.</translation>
    </message>
    <message>
        <source>A name was expected.</source>
        <translation>Lipseste un nume.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was expected %2.</source>
        <translation>Lipseste &quot;%1&quot; %2.</translation>
    </message>
    <message>
        <source>The file ends inside object &quot;%1&quot;: &quot;end&quot; is missing.</source>
        <translation>Fisierul se termina in interiorul obiectului &quot;%1&quot;: lipseste &quot;end&quot;.</translation>
    </message>
    <message>
        <source>A property name was expected.</source>
        <translation>Lipseste numele unei proprietati.</translation>
    </message>
    <message>
        <source>&quot;=&quot; was expected after property &quot;%1&quot;.</source>
        <translation>Dupa proprietatea &quot;%1&quot; lipseste &quot;=&quot;.</translation>
    </message>
    <message>
        <source>The file ends where a value was expected.</source>
        <translation>Fisierul se termina unde se astepta o valoare.</translation>
    </message>
    <message>
        <source>Unexpected character &quot;%1&quot;.</source>
        <translation>Caracter neasteptat &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>A hexadecimal number was expected.</source>
        <translation>Lipseste un numar hexazecimal.</translation>
    </message>
    <message>
        <source>A number was expected.</source>
        <translation>Lipseste un numar.</translation>
    </message>
    <message>
        <source>A malformed number.</source>
        <translation>Numar gresit.</translation>
    </message>
    <message>
        <source>A string was expected after &quot;+&quot;.</source>
        <translation>Dupa &quot;+&quot; trebuie sa urmeze un text.</translation>
    </message>
    <message>
        <source>A string is not closed on its line.</source>
        <translation>Un text nu este inchis pe randul lui.</translation>
    </message>
    <message>
        <source>A malformed character code after &quot;#&quot;.</source>
        <translation>Cod de caracter gresit dupa &quot;#&quot;.</translation>
    </message>
    <message>
        <source>A string was expected.</source>
        <translation>Lipseste un text.</translation>
    </message>
    <message>
        <source>&quot;,&quot; or &quot;]&quot; was expected in a set.</source>
        <translation>Intr-o multime lipseste &quot;,&quot; sau &quot;]&quot;.</translation>
    </message>
    <message>
        <source>The file ends inside a list: &quot;)&quot; is missing.</source>
        <translation>Fisierul se termina in interiorul unei liste: lipseste &quot;)&quot;.</translation>
    </message>
    <message>
        <source>The file ends inside a collection: &quot;&gt;&quot; is missing.</source>
        <translation>Fisierul se termina in interiorul unei colectii: lipseste &quot;&gt;&quot;.</translation>
    </message>
    <message>
        <source>&quot;item&quot; was expected in a collection.</source>
        <translation>Intr-o colectie lipseste &quot;item&quot;.</translation>
    </message>
    <message>
        <source>The file ends inside a collection item: &quot;end&quot; is missing.</source>
        <translation>Fisierul se termina in interiorul unui element de colectie: lipseste &quot;end&quot;.</translation>
    </message>
    <message>
        <source>The file ends inside binary data: &quot;}&quot; is missing.</source>
        <translation>Fisierul se termina in interiorul datelor binare: lipseste &quot;}&quot;.</translation>
    </message>
    <message>
        <source>Binary data may hold only hexadecimal digits.</source>
        <translation>Datele binare pot contine doar cifre hexazecimale.</translation>
    </message>
    <message>
        <source>Binary data has an odd number of hexadecimal digits.</source>
        <translation>Datele binare au un numar impar de cifre hexazecimale.</translation>
    </message>
</context>
</TS>
