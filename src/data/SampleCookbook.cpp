/*
 * Holds a small Slovenian cookbook as constant tables and writes it through a CookbookWriter for
 * the path passed to FillSampleCookbook. The tables refer to one another by name while the writer
 * works with integer keys, so the groups with their types, the sources, the units and the
 * ingredients are added first, and their keys are kept in hashes by name. The recipes come last:
 * keyOf turns the names in them into those keys, and each recipe is followed by its sections and
 * their ingredient lines. A name without a key throws, so commit is reached only when the whole
 * book has been added.
 */
#include "core/Errors.h"
#include "data/CookbookWriter.h"
#include "data/Schema.h"

#include <QHash>
#include <QStringList>
#include <vector>

// The sample cookbook. A recipe with one section leaves its title out; the lines of the
// instructions are joined with CR LF, as the editor stores them.
namespace {

// One ingredient line of a section, filled by position as amount, unit, ingredient: { 600, "g",
// "govedina" }. Swapping the two strings still compiles, because both are const char*; it shows
// only at run time, when keyOf finds no unit of that name.
struct SampleLine
{
    // Whole numbers only, and a fraction in the braces would be a narrowing conversion that does
    // not compile. A part of a unit is therefore written in a smaller one: a litre and a half of
    // water in "Žganci" is 15 "dl", and a kilogram and a half of apples is 1500 "g".
    int amount;
    // Must match a name in sampleUnits() to the letter, since the lookup in keyOf respects case
    // and does not trim. The short form is the name there, so "g" is found and "gram", its
    // description, is not.
    const char *unit;
    // Ingredients have no table of their own; their list is gathered from this field. A new
    // spelling is therefore no error but a new ingredient: "poper" and "poper v zrnu" are two
    // entries, and so are "paprika" and "mleta paprika".
    const char *ingredient;
};

// A part of a recipe with its own instructions and ingredients. The table fills it with designated
// initializers, which C++ requires in the order of declaration, so reordering these members means
// reordering each .title, .steps and .lines in the table as well.
struct SampleSection
{
    // Needed only when the recipe has two or more sections. For a single section it stays null,
    // and even a title given there would not be written.
    const char *title = nullptr;
    // One element is one line of the finished instructions. Long steps are split into adjacent
    // string literals that the compiler glues together, so only a comma ends a step; leaving one
    // out merges two steps into one without any error.
    std::vector<const char *> steps;
    // Passed to the writer in this order. The same ingredient may stand in several sections of one
    // recipe, as flour does in both parts of "Kremšnita"; each use becomes its own line with the
    // same ingredient key.
    std::vector<SampleLine> lines;
};

// A recipe names its type and source instead of holding keys, because keys exist only once the
// writer has handed them out. The strings are literals, so the pointers stay valid for the whole
// run and the tables own no text.
struct SampleRecipe
{
    // The name of a SampleType, not of a SampleGroup. The group follows from the type, so "Juhe"
    // is right here, while "Sladice" names only a group and would make keyOf throw.
    const char *type;
    // Has to be the exact name of an entry in sampleSources(). Each recipe needs one, since keyOf
    // has no way to say "no source".
    const char *source;
    // Not looked up anywhere, so it need not be unique and may be changed without touching another
    // table.
    const char *title;
    // Their number decides whether section titles are written, and their order gives the place
    // numbers, starting from 1.
    std::vector<SampleSection> sections;
};

// A kind of dish inside a group. Its name has to be unique across all groups, not just within its
// own, because recipes find it by name alone: with the same name in two groups both types would be
// written, but the recipes would all go to the later one.
struct SampleType
{
    const char *name;
    // The default lets an entry be written as { "Juhe" }. The null pointer then becomes a null
    // QString in text().
    const char *description = nullptr;
};

// The nesting of the types is what ties them to their group; no key or group name is repeated in
// them. Recipes never refer to a group directly.
struct SampleGroup
{
    const char *name;
    // Has no default, unlike the other descriptions, because the types follow it by position. A
    // group without a description has to say nullptr, as "Sladice" does.
    const char *description;
    std::vector<SampleType> types;
};

// Shared by the sources and the units, which both need just a name to look up and an optional
// description. For a unit the name is the short form and the description spells it out, as in {
// "dl", "deciliter" }.
struct SampleEntry
{
    const char *name;
    const char *description = nullptr;
};

// The order here is the order in which groups and types are added. Adding a type needs nothing
// else, while renaming one also means renaming it in each recipe that uses it.
const std::vector<SampleGroup> &sampleGroups()
{
    // Local and static, so the table is built on the first call and not at program start, and does
    // not depend on the order in which other files set up their globals. C++ also guarantees that
    // threads calling at the same moment build it only once.
    static const std::vector<SampleGroup> groups {
        { "Juhe in enolončnice", "Tople jedi na žlico, od bistrih juh do gostih enolončnic.",
            { { "Juhe" }, { "Enolončnice", "Goste jedi, ki same zadoščajo za kosilo." } } },
        { "Glavne jedi", "Jedi z mesom, jedi iz testa in priloge k njim.",
            { { "Mesne jedi" }, { "Jedi iz testa" }, { "Kaše in žganci" }, { "Priloge" } } },
        { "Sladice", nullptr,
            { { "Palačinke in omlete" }, { "Sladice s kremo" }, { "Zavitki in štruklji" } } },
        { "Pecivo in kruh", "Kvašeno in praznično pecivo ter domači kruh.",
            { { "Praznično pecivo", "Pecivo za velike praznike in družinska slavja." },
                { "Kruh" } } },
    };
    // A reference to the one table, valid until the program ends, so callers can loop over it
    // without copying the nested vectors.
    return groups;
}

// Each entry is written whether or not a recipe refers to it. The reverse does not hold: a recipe
// with a source that is not listed here stops the filling.
const std::vector<SampleEntry> &sampleSources()
{
    static const std::vector<SampleEntry> sources {
        { "Babičina beležnica",
            "Rokopisni zvezek z recepti, ki so jih v družini kuhali ob nedeljah in praznikih." },
        { "Domača kuhinja", "Vsakdanji recepti, preizkušeni v domači kuhinji." },
        { "Praznična miza" },
    };
    return sources;
}

// A wider choice than the recipes need: "dag", for example, is added although no line uses it.
// Removing a unit is possible only when no line names it.
const std::vector<SampleEntry> &sampleUnits()
{
    // Some units, such as "kos" and "strok", carry no description because the name is already the
    // full word.
    static const std::vector<SampleEntry> units {
        { "g", "gram" },
        { "dag", "dekagram" },
        { "kg", "kilogram" },
        { "ml", "mililiter" },
        { "dl", "deciliter" },
        { "l", "liter" },
        { "kos" },
        { "žlica", "jedilna žlica" },
        { "žlička", "kavna žlička" },
        { "ščepec", "kolikor ga primemo s tremi prsti" },
        { "strok" },
        { "šopek" },
        { "list" },
        { "rezina" },
        { "vrečka" },
    };
    return units;
}

// Read twice by writeSampleCookbook, once to gather ingredients and once to write the recipes.
// Both passes see the same table, so each ingredient met in the second already has its key from
// the first.
const std::vector<SampleRecipe> &sampleRecipes()
{
    // Each entry reads type, source, title, then the sections. In a recipe with one section the
    // doubled braces are the vector and the section inside it. The order of recipes matters twice:
    // it is the order in which they are added, and it settles the order of the ingredients. Types,
    // sources and units may be used in any order, as they are all written before the first recipe.
    static const std::vector<SampleRecipe> recipes {
        { "Juhe", "Babičina beležnica", "Goveja juha",
            { { .steps = { "Meso in kosti operemo, jih damo v lonec s hladno vodo in počasi "
                           "zavremo.",
                    "Peno, ki se nabira na vrhu, sproti posnemamo.",
                    "Čebulo prerežemo na pol in jo na suhi ponvi popečemo, da bo juha "
                    "lepe barve.",
                    "Dodamo očiščeno korenje, peteršiljevo korenino, zeleno, čebulo, "
                    "paradižnik, poper v zrnu in sol.",
                    "Juho kuhamo pokrito na majhnem ognju vsaj dve uri in pol; vreti sme "
                    "le rahlo, da ostane bistra.",
                    "Precedimo jo, v njej skuhamo rezance in jo potresemo s sesekljanim "
                    "peteršiljem.",
                    "Meso in zelenjavo ponudimo posebej, s hrenom ali praženim "
                    "krompirjem." },
                .lines = { { 600, "g", "govedina" }, { 300, "g", "goveje kosti" },
                    { 2, "kos", "korenje" }, { 1, "kos", "peteršiljeva korenina" },
                    { 100, "g", "zelena" }, { 1, "kos", "čebula" }, { 1, "kos", "paradižnik" },
                    { 10, "kos", "poper v zrnu" }, { 3, "l", "voda" }, { 2, "žlička", "sol" },
                    { 80, "g", "jušni rezanci" }, { 1, "šopek", "peteršilj" } } } } },
        { "Juhe", "Domača kuhinja", "Prežganka",
            { { .steps = { "Maslo stopimo v kozici, dodamo moko in jo med mešanjem prežgemo, da "
                           "zlato porumeni.",
                    "Primešamo kumino, takoj zalijemo s hladno vodo in dobro razžvrkljamo, "
                    "da ni grudic.",
                    "Solimo in kuhamo približno petnajst minut.",
                    "Jajci razžvrkljamo in ju med mešanjem vlijemo v vrelo juho, da se "
                    "strdita v kosmiče.",
                    "Kruh narežemo na kocke, ga popečemo na suhi ponvi in z njim ob "
                    "serviranju potresemo juho." },
                .lines = { { 30, "g", "maslo" }, { 2, "žlica", "moka" }, { 1, "žlička", "kumina" },
                    { 1, "l", "voda" }, { 1, "žlička", "sol" }, { 2, "kos", "jajce" },
                    { 4, "rezina", "kruh" } } } } },
        { "Enolončnice", "Domača kuhinja", "Ričet",
            { { .steps = { "Fižol čez noč namočimo v hladni vodi.",
                    "Odcedimo ga, damo v lonec z rebrci in lovorjem, zalijemo z vodo in "
                    "kuhamo približno eno uro.",
                    "Ješprenj operemo, ga dodamo in kuhamo še pol ure.",
                    "Korenje, peteršiljevo korenino in krompir narežemo na kocke, čebulo "
                    "in česen drobno sesekljamo in vse dodamo k ješprenju.",
                    "Kuhamo, da se zelenjava zmehča in ričet zgosti; po potrebi prilijemo "
                    "malo vode.",
                    "Rebrca vzamemo iz lonca, meso ločimo od kosti, ga narežemo in vrnemo "
                    "v ričet.",
                    "Solimo, popramo in potresemo s sesekljanim peteršiljem." },
                .lines = { { 200, "g", "ješprenj" }, { 150, "g", "fižol" },
                    { 400, "g", "prekajena rebrca" }, { 2, "kos", "korenje" },
                    { 1, "kos", "peteršiljeva korenina" }, { 1, "kos", "čebula" },
                    { 2, "strok", "česen" }, { 2, "kos", "krompir" }, { 2, "list", "lovor" },
                    { 2, "l", "voda" }, { 1, "žlička", "sol" }, { 1, "ščepec", "poper" },
                    { 1, "šopek", "peteršilj" } } } } },
        { "Enolončnice", "Babičina beležnica", "Jota",
            { { .steps = { "Fižol čez noč namočimo, nato ga z rebrci in lovorjem skuhamo do "
                           "mehkega.",
                    "Kislo zelje posebej skuhamo v malo vode, da se zmehča.",
                    "Krompir olupimo, narežemo na kocke in ga dodamo k fižolu; ko je "
                    "kuhan, ga nekaj pretlačimo, da se jota zgosti.",
                    "Na olju prepražimo moko, dodamo strt česen in papriko ter prežganje "
                    "zalijemo z malo hladne vode.",
                    "Prežganje, zelje ter fižol s krompirjem združimo, solimo in kuhamo še "
                    "četrt ure.",
                    "Jota je najboljša pogreta, drugi dan." },
                .lines = { { 300, "g", "kislo zelje" }, { 200, "g", "fižol" },
                    { 3, "kos", "krompir" }, { 300, "g", "prekajena rebrca" },
                    { 2, "strok", "česen" }, { 2, "list", "lovor" }, { 2, "žlica", "moka" },
                    { 2, "žlica", "olje" }, { 1, "žlička", "mleta paprika" }, { 2, "l", "voda" },
                    { 1, "žlička", "sol" } } } } },
        { "Enolončnice", "Domača kuhinja", "Mineštra",
            { { .steps = { "Fižol namočimo čez noč in ga skuhamo v slani vodi.",
                    "Na oljčnem olju prepražimo drobno narezano slanino, čebulo in česen.",
                    "Dodamo na kocke narezano korenje, krompir in bučko ter zalijemo z "
                    "vodo, v kateri se je kuhal fižol.",
                    "Ko zavre, dodamo riž in grah ter kuhamo, da se riž zmehča.",
                    "Primešamo kuhan fižol, solimo, potresemo s peteršiljem in pred "
                    "serviranjem pokapamo z oljčnim oljem." },
                .lines = { { 150, "g", "fižol" }, { 100, "g", "riž" }, { 2, "kos", "korenje" },
                    { 2, "kos", "krompir" }, { 1, "kos", "bučka" }, { 100, "g", "grah" },
                    { 1, "kos", "čebula" }, { 2, "strok", "česen" }, { 80, "g", "slanina" },
                    { 3, "žlica", "oljčno olje" }, { 2, "l", "voda" }, { 1, "žlička", "sol" },
                    { 1, "šopek", "peteršilj" } } } } },
        { "Enolončnice", "Domača kuhinja", "Bograč",
            { { .steps = { "Čebulo drobno sesekljamo in jo na masti počasi pražimo, da "
                           "postekleni.",
                    "Dodamo na kocke narezano meso in ga popečemo z vseh strani.",
                    "Lonec odstavimo, primešamo mleto papriko in kumino, da paprika ne "
                    "zagori, in zalijemo z vinom.",
                    "Dolijemo nekaj vode in dušimo pokrito uro in pol; po potrebi sproti "
                    "prilivamo vodo.",
                    "Dodamo narezano papriko, paradižnik, strt česen in na kocke narezan "
                    "krompir ter zalijemo z ostalo vodo.",
                    "Kuhamo, da se krompir zmehča, in solimo. Bograč naj bo gost in "
                    "pikanten; ponudimo ga s kruhom." },
                .lines = { { 400, "g", "govedina" }, { 400, "g", "svinjina" },
                    { 4, "kos", "čebula" }, { 3, "žlica", "mast" }, { 2, "žlica", "mleta paprika" },
                    { 1, "žlička", "kumina" }, { 2, "strok", "česen" }, { 2, "kos", "paprika" },
                    { 2, "kos", "paradižnik" }, { 800, "g", "krompir" }, { 2, "dl", "rdeče vino" },
                    { 1, "l", "voda" }, { 2, "žlička", "sol" } } } } },
        { "Mesne jedi", "Babičina beležnica", "Segedin",
            { { .steps = { "Čebulo sesekljamo in jo na masti prepražimo do zlate barve.",
                    "Dodamo na kocke narezano svinjino, jo popečemo, primešamo papriko in "
                    "zalijemo z vodo.",
                    "Meso dušimo pol ure, nato dodamo oprano kislo zelje, kumino in strt "
                    "česen.",
                    "Dušimo še eno uro, da se meso in zelje zmehčata.",
                    "Moko razžvrkljamo v kisli smetani, jo vmešamo v segedin in pustimo "
                    "vreti še nekaj minut.",
                    "Solimo po okusu in ponudimo s kuhanim krompirjem." },
                .lines = { { 600, "g", "svinjina" }, { 600, "g", "kislo zelje" },
                    { 2, "kos", "čebula" }, { 2, "žlica", "mast" }, { 1, "žlica", "mleta paprika" },
                    { 1, "žlička", "kumina" }, { 2, "strok", "česen" }, { 2, "žlica", "moka" },
                    { 2, "dl", "kisla smetana" }, { 5, "dl", "voda" },
                    { 1, "žlička", "sol" } } } } },
        { "Mesne jedi", "Domača kuhinja", "Kranjska klobasa s kislim zeljem",
            { { .title = "Kislo zelje",
                  .steps = { "Zelje po okusu speremo, ga damo v lonec z lovorjem in kumino, "
                             "zalijemo z vodo in dušimo približno eno uro.",
                      "Na masti prepražimo sesekljano čebulo, dodamo moko in jo prežgemo.",
                      "Prežganje vmešamo v zelje in kuhamo še deset minut." },
                  .lines = { { 800, "g", "kislo zelje" }, { 1, "kos", "čebula" },
                      { 2, "žlica", "mast" }, { 2, "list", "lovor" }, { 1, "žlička", "kumina" },
                      { 1, "žlica", "moka" }, { 3, "dl", "voda" } } },
                { .title = "Klobase",
                    .steps = { "Vodo segrejemo skoraj do vrenja in ogenj zmanjšamo.",
                        "Klobase položimo v vročo vodo in jih pustimo v njej dvajset minut; "
                        "voda ne sme vreti, sicer klobase počijo.",
                        "Ponudimo jih cele, z zeljem, gorčico in svežim hrenom." },
                    .lines = { { 4, "kos", "kranjska klobasa" }, { 2, "l", "voda" },
                        { 4, "žlička", "gorčica" }, { 50, "g", "hren" } } } } },
        { "Jedi iz testa", "Babičina beležnica", "Idrijski žlikrofi",
            { { .title = "Testo",
                  .steps = { "Moko presejemo, dodamo jajci, olje, sol in toliko mlačne vode, da "
                             "zamesimo gladko, srednje trdo testo.",
                      "Pokrijemo ga in pustimo počivati pol ure." },
                  .lines = { { 400, "g", "moka" }, { 2, "kos", "jajce" }, { 1, "žlica", "olje" },
                      { 1, "dl", "voda" }, { 1, "ščepec", "sol" } } },
                { .title = "Nadev",
                    .steps = { "Krompir skuhamo v oblicah, ga olupimo in pretlačimo.",
                        "Na masti prepražimo drobno sesekljano slanino in čebulo ter ju "
                        "primešamo krompirju.",
                        "Nadev začinimo z majaronom, drobnjakom, soljo in poprom ter ga "
                        "oblikujemo v kroglice, velike kot lešnik.",
                        "Testo tanko razvaljamo, kroglice polagamo v vrsto dva prsta od roba, "
                        "jih pokrijemo z robom testa in testo med njimi stisnemo.",
                        "Izrežemo žlikrofe in vsakemu s prstom vtisnemo jamico, da dobi obliko "
                        "klobučka.",
                        "Kuhamo jih v slani vodi, da priplavajo na vrh, in ponudimo z bakalco "
                        "ali zabeljene z ocvirki." },
                    .lines = { { 800, "g", "krompir" }, { 100, "g", "slanina" },
                        { 1, "kos", "čebula" }, { 1, "žlica", "mast" }, { 1, "žlička", "majaron" },
                        { 1, "šopek", "drobnjak" }, { 1, "žlička", "sol" },
                        { 1, "ščepec", "poper" } } } } },
        { "Kaše in žganci", "Babičina beležnica", "Žganci",
            { { .steps = { "Vodo s soljo zavremo v širokem loncu.",
                    "Moko stresemo naenkrat v vrelo vodo, da se naredi hlebec, in ga z "
                    "ročajem kuhalnice na sredini prebodemo.",
                    "Pokrito kuhamo dvajset minut na majhnem ognju.",
                    "Odlijemo del vode in ga prihranimo, hlebec razdrobimo z vilicami in "
                    "po potrebi prilijemo malo odlite vode, da žganci niso presuhi.",
                    "Pokrite pustimo stati še nekaj minut, nato jih zrahljamo in zabelimo "
                    "z vročo mastjo in ocvirki.",
                    "Ponudimo jih s kislim mlekom, z zeljem ali s kavo." },
                .lines = { { 500, "g", "ajdova moka" }, { 15, "dl", "voda" },
                    { 2, "žlička", "sol" }, { 80, "g", "ocvirki" }, { 2, "žlica", "mast" } } } } },
        { "Kaše in žganci", "Domača kuhinja", "Ajdova kaša",
            { { .steps = { "Kašo operemo, jo za nekaj minut prelijemo z vrelo vodo in odcedimo.",
                    "V lonec damo kašo, vodo in sol ter kuhamo pokrito na majhnem ognju "
                    "dvajset minut, da kaša vpije vodo.",
                    "Na maslu prepražimo sesekljano čebulo, dodamo narezane jurčke in "
                    "česen ter dušimo, da tekočina povre.",
                    "Gobe rahlo primešamo kaši in potresemo s peteršiljem." },
                .lines
                = { { 300, "g", "ajdova kaša" }, { 300, "g", "jurčki" }, { 1, "kos", "čebula" },
                    { 40, "g", "maslo" }, { 1, "strok", "česen" }, { 8, "dl", "voda" },
                    { 1, "žlička", "sol" }, { 1, "šopek", "peteršilj" } } } } },
        { "Priloge", "Domača kuhinja", "Matevž",
            { { .steps = { "Fižol čez noč namočimo in ga z lovorjem skuhamo do mehkega.",
                    "Krompir olupimo, narežemo in skuhamo v slani vodi.",
                    "Fižol in krompir odcedimo, nekaj vode prihranimo, in ju skupaj "
                    "pretlačimo v gost pire.",
                    "Na masti prepražimo sesekljano čebulo z ocvirki in z njimi zabelimo "
                    "matevž.",
                    "Če je pregost, prilijemo malo prihranjene vode. Ponudimo ga h kislemu "
                    "zelju ali repi in prekajenemu mesu." },
                .lines = { { 300, "g", "fižol" }, { 800, "g", "krompir" }, { 2, "list", "lovor" },
                    { 1, "kos", "čebula" }, { 2, "žlica", "mast" }, { 80, "g", "ocvirki" },
                    { 1, "žlička", "sol" }, { 1, "ščepec", "poper" } } } } },
        { "Palačinke in omlete", "Domača kuhinja", "Palačinke",
            { { .steps = { "Moko, sol in sladkor zmešamo v skledi, dodamo jajci in postopoma "
                           "prilivamo mleko ter gladko razžvrkljamo.",
                    "Testo pustimo počivati pol ure; biti mora tekoče kot gosta smetana.",
                    "Ponev namažemo s tanko plastjo olja in jo dobro segrejemo.",
                    "Zajemalko testa vlijemo v ponev in ga z vrtenjem ponve razlijemo po "
                    "dnu.",
                    "Ko se spodnja stran obarva, palačinko obrnemo in spečemo še drugo "
                    "stran.",
                    "Pečene palačinke namažemo z marmelado, zvijemo in potresemo s "
                    "sladkorjem v prahu." },
                .lines = { { 200, "g", "moka" }, { 2, "kos", "jajce" }, { 5, "dl", "mleko" },
                    { 1, "ščepec", "sol" }, { 1, "žlica", "sladkor" }, { 3, "žlica", "olje" },
                    { 200, "g", "marmelada" }, { 2, "žlica", "sladkor v prahu" } } } } },
        { "Palačinke in omlete", "Babičina beležnica", "Pohorska omleta",
            { { .title = "Omleta",
                  .steps = { "Beljake stepemo v trd sneg s polovico sladkorja.",
                      "Rumenjake penasto umešamo z ostalim sladkorjem, nato rahlo vmešamo "
                      "sneg in presejano moko.",
                      "V ponvi, primerni za pečico, stopimo maslo, vlijemo maso in jo na "
                      "majhnem ognju pečemo, da se spodaj strdi.",
                      "Ponev prestavimo v pečico, ogreto na 180 °C, in omleto pečemo "
                      "približno deset minut, da naraste in porumeni." },
                  .lines = { { 4, "kos", "jajce" }, { 40, "g", "sladkor" }, { 40, "g", "moka" },
                      { 20, "g", "maslo" } } },
                { .title = "Nadev",
                    .steps = { "Sladko smetano stepemo s sladkorjem v prahu.",
                        "Pečeno omleto namažemo z brusnicami in smetano, jo prepognemo na pol "
                        "in potresemo s sladkorjem v prahu." },
                    .lines = { { 200, "g", "brusnice" }, { 2, "dl", "sladka smetana" },
                        { 2, "žlica", "sladkor v prahu" } } } } },
        { "Sladice s kremo", "Praznična miza", "Kremšnita",
            { { .title = "Testo",
                  .steps = { "Listnato testo razdelimo na dva dela in vsakega tanko razvaljamo v "
                             "velikosti pekača.",
                      "Plošči prebodemo z vilicami in ju posebej spečemo pri 200 °C, da "
                      "zlato porumenita.",
                      "Eno ploščo položimo na dno pekača, drugo razrežemo na kvadrate za "
                      "pokrov." },
                  .lines = { { 500, "g", "listnato testo" }, { 1, "žlica", "moka" } } },
                { .title = "Krema",
                    .steps = { "Rumenjake umešamo s polovico sladkorja, vanilijevim sladkorjem in "
                               "moko ter jih razredčimo z malo mleka.",
                        "Ostalo mleko zavremo, vmešamo rumenjakovo zmes in med stalnim "
                        "mešanjem kuhamo, da se krema zgosti.",
                        "Beljake stepemo v trd sneg z ostalim sladkorjem in jih vmešamo v "
                        "vročo kremo.",
                        "Kremo vlijemo na spodnjo ploščo in pustimo, da se ohladi.",
                        "Sladko smetano stepemo, jo razmažemo po kremi in pokrijemo s kvadrati "
                        "testa.",
                        "Kremšnito čez noč ohladimo, razrežemo jo po kvadratih pokrova in "
                        "potresemo s sladkorjem v prahu." },
                    .lines = { { 1, "l", "mleko" }, { 6, "kos", "jajce" }, { 150, "g", "sladkor" },
                        { 2, "vrečka", "vanilijev sladkor" }, { 80, "g", "moka" },
                        { 5, "dl", "sladka smetana" }, { 3, "žlica", "sladkor v prahu" } } } } },
        { "Zavitki in štruklji", "Babičina beležnica", "Jabolčni zavitek",
            { { .title = "Testo",
                  .steps = { "Iz moke, jajca, olja, soli in mlačne vode zamesimo mehko, gladko "
                             "testo, ki se ne prijema rok.",
                      "Testo premažemo z oljem, pokrijemo s toplo skledo in pustimo počivati "
                      "eno uro.",
                      "Na pomokanem prtu ga razvaljamo, nato ga s hrbtno stranjo rok "
                      "razvlečemo, da je tanko kot papir." },
                  .lines = { { 300, "g", "moka" }, { 1, "kos", "jajce" }, { 3, "žlica", "olje" },
                      { 150, "ml", "voda" }, { 1, "ščepec", "sol" } } },
                { .title = "Nadev",
                    .steps = { "Jabolka olupimo in naribamo ali narežemo na tanke lističe.",
                        "Drobtine prepražimo na polovici masla.",
                        "Testo pokapamo s stopljenim maslom, potresemo z drobtinami, "
                        "razporedimo jabolka ter potresemo s sladkorjem, cimetom in rozinami.",
                        "S pomočjo prta zavitek zvijemo, ga položimo v namaščen pekač in "
                        "premažemo z ostalim maslom.",
                        "Pečemo pri 190 °C približno 45 minut in ga toplega potresemo s "
                        "sladkorjem v prahu." },
                    .lines
                    = { { 1500, "g", "jabolka" }, { 150, "g", "sladkor" }, { 1, "žlička", "cimet" },
                        { 100, "g", "krušne drobtine" }, { 80, "g", "maslo" },
                        { 50, "g", "rozine" }, { 2, "žlica", "sladkor v prahu" } } } } },
        { "Zavitki in štruklji", "Domača kuhinja", "Štruklji",
            { { .title = "Testo",
                  .steps = { "Iz moke, jajca, olja, soli in mlačne vode zamesimo vlečeno testo in "
                             "ga pustimo počivati pol ure.",
                      "Testo na pomokanem prtu razvaljamo in tanko razvlečemo." },
                  .lines = { { 300, "g", "moka" }, { 1, "kos", "jajce" }, { 2, "žlica", "olje" },
                      { 150, "ml", "voda" }, { 1, "ščepec", "sol" } } },
                { .title = "Nadev",
                    .steps = { "Skuto pretlačimo ter ji primešamo jajci, kislo smetano, sladkor in "
                               "sol.",
                        "Nadev razmažemo po testu, ga s pomočjo prta zvijemo in tesno povijemo "
                        "v namočen kuhinjski prtiček, ki ga na koncih zavežemo.",
                        "Štrukelj kuhamo v vreli slani vodi petdeset minut.",
                        "Razvijemo ga, narežemo z robom krožnika in zabelimo z drobtinami, "
                        "prepraženimi na maslu." },
                    .lines
                    = { { 500, "g", "skuta" }, { 2, "kos", "jajce" }, { 2, "dl", "kisla smetana" },
                        { 50, "g", "sladkor" }, { 1, "ščepec", "sol" }, { 40, "g", "maslo" },
                        { 80, "g", "krušne drobtine" } } } } },
        { "Praznično pecivo", "Praznična miza", "Prekmurska gibanica",
            { { .title = "Testo",
                  .steps = { "Iz moke, polovice masla, jajca, dveh žlic kisle smetane in soli "
                             "zamesimo krhko testo in ga pustimo v hladilniku pol ure.",
                      "Krhko testo razvaljamo in z njim obložimo dno namaščenega globokega "
                      "pekača.",
                      "Nanj polagamo nadeve v tem zaporedju: mak, skuta, orehi, jabolka, "
                      "nato še enkrat vse štiri; vsak nadev pokrijemo z listom vlečenega "
                      "testa, pokapanim s stopljenim maslom in kislo smetano.",
                      "Vrh premažemo s kislo smetano in gibanico pečemo pri 180 °C približno "
                      "uro in pol.",
                      "Pred rezanjem naj se ohladi." },
                  .lines = { { 250, "g", "moka" }, { 200, "g", "maslo" }, { 1, "kos", "jajce" },
                      { 4, "dl", "kisla smetana" }, { 1, "ščepec", "sol" },
                      { 500, "g", "vlečeno testo" } } },
                { .title = "Makov nadev",
                    .steps = { "Mleti mak zmešamo s sladkorjem in vanilijevim sladkorjem.",
                        "Nadev razdelimo na dva dela." },
                    .lines = { { 250, "g", "mak" }, { 100, "g", "sladkor" },
                        { 1, "vrečka", "vanilijev sladkor" } } },
                { .title = "Skutni nadev",
                    .steps = { "Skuto pretlačimo in ji primešamo jajci, sladkor, vanilijev sladkor "
                               "in sol.",
                        "Nadev razdelimo na dva dela." },
                    .lines = { { 1, "kg", "skuta" }, { 2, "kos", "jajce" }, { 100, "g", "sladkor" },
                        { 1, "vrečka", "vanilijev sladkor" }, { 1, "ščepec", "sol" } } },
                { .title = "Orehov nadev",
                    .steps = { "Orehe zmeljemo in jih zmešamo s sladkorjem in cimetom.",
                        "Nadev razdelimo na dva dela." },
                    .lines = { { 250, "g", "orehi" }, { 100, "g", "sladkor" },
                        { 1, "žlička", "cimet" } } },
                { .title = "Jabolčni nadev",
                    .steps = { "Jabolka olupimo, naribamo, rahlo ožmemo in zmešamo s sladkorjem in "
                               "cimetom.",
                        "Nadev razdelimo na dva dela." },
                    .lines = { { 1, "kg", "jabolka" }, { 80, "g", "sladkor" },
                        { 1, "žlička", "cimet" } } } } },
        { "Praznično pecivo", "Babičina beležnica", "Potica",
            { { .title = "Testo",
                  .steps = { "Kvas razdrobimo v malo mlačnega mleka z žličko sladkorja in pustimo, "
                             "da vzhaja.",
                      "Moko presejemo v toplo skledo, dodamo vzhajani kvas, rumenjake, "
                      "sladkor, sol, rum, stopljeno maslo in ostalo mlačno mleko.",
                      "Testo gnetemo, da je gladko in se loči od sklede, nato ga pokrito "
                      "pustimo vzhajati na toplem eno uro." },
                  .lines = { { 500, "g", "moka" }, { 20, "g", "kvas" }, { 250, "ml", "mleko" },
                      { 80, "g", "sladkor" }, { 80, "g", "maslo" }, { 3, "kos", "jajce" },
                      { 1, "ščepec", "sol" }, { 1, "žlica", "rum" } } },
                { .title = "Nadev",
                    .steps = { "Orehe zmeljemo in jih poparimo z vrelim mlekom, v katerem smo "
                               "raztopili maslo in med.",
                        "Primešamo sladkor, cimet, vanilijev sladkor in nazadnje v sneg "
                        "stepene beljake.",
                        "Vzhajano testo na pomokanem prtu razvaljamo za prst na debelo, ga "
                        "enakomerno namažemo z nadevom in tesno zvijemo.",
                        "Potico položimo v namaščen model, pustimo vzhajati še pol ure in jo "
                        "pečemo pri 170 °C dobro uro.",
                        "Pečeno pustimo v modelu deset minut, nato jo zvrnemo na rešetko in "
                        "ohladimo." },
                    .lines = { { 500, "g", "orehi" }, { 250, "ml", "mleko" },
                        { 150, "g", "sladkor" }, { 50, "g", "maslo" }, { 50, "g", "med" },
                        { 1, "žlička", "cimet" }, { 1, "vrečka", "vanilijev sladkor" } } } } },
        { "Kruh", "Domača kuhinja", "Domači kruh",
            { { .steps = { "Kvas raztopimo v malo mlačne vode s sladkorjem in počakamo, da se "
                           "speni.",
                    "V moko vmešamo sol, dodamo kvas, olje in ostalo mlačno vodo ter "
                    "gnetemo deset minut, da dobimo gladko, prožno testo.",
                    "Testo pokrijemo in pustimo vzhajati na toplem, da se podvoji.",
                    "Oblikujemo hlebec, ga položimo v pomokano košarico in pustimo "
                    "vzhajati še pol ure.",
                    "Pečemo v pečici, ogreti na 220 °C, z lončkom vode na dnu; po desetih "
                    "minutah temperaturo znižamo na 200 °C in pečemo še 35 minut.",
                    "Pečen kruh zveni votlo, če ga potrkamo po spodnji strani." },
                .lines = { { 1, "kg", "moka" }, { 30, "g", "kvas" }, { 6, "dl", "voda" },
                    { 2, "žlička", "sol" }, { 1, "žlička", "sladkor" },
                    { 2, "žlica", "olje" } } } } },
    };
    return recipes;
}

// The one way from the tables to Qt strings. The literals hold letters such as č, š and ž, so they
// must reach the program as UTF-8; with another encoding for narrow literals those letters would
// be garbled in the data. A null pointer is allowed and gives a null QString, which is how a
// left-out description reaches the writer.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Looks a name up in one of the lists written before; a name the recipes use but the lists
// lack is a mistake in the table above.
qint32 keyOf(const QHash<QString, qint32> &keys, const char *name)
{
    // Searches with constFind because value() would return 0 for a name that is not there, which
    // could not be told apart from a real key. The comparison is exact, including case and spaces.
    const auto found = keys.constFind(text(name));
    // The message ends with the name that was not found, which is enough to locate the wrong entry
    // in the table. The exception leaves writeSampleCookbook in the middle of its work, so
    // FillSampleCookbook does not get to commit.
    if (found == keys.constEnd())
        throw AppError::fromProgram(QStringLiteral("Vzorčna knjiga ne pozna imena: ") + text(name));
    // Reached only for a name that was found; the iterator must not be read when it equals
    // constEnd().
    return found.value();
}

// Adds everything but does not commit; that is left to the caller. The order of the blocks is
// fixed by the keys: a type needs its group, a recipe its type and source, a section its recipe,
// and an ingredient line its section, ingredient and unit. Moving the recipes up would make keyOf
// throw on hashes that are still empty.
void writeSampleCookbook(CookbookWriter &writer)
{
    // Filled across all the groups, from type name to key. QHash::insert replaces the value of a
    // name that is already there, so with a repeated name the last key wins.
    QHash<QString, qint32> types;
    for (const SampleGroup &group : sampleGroups()) {
        // Used only for the types just below and then dropped, so there is no hash of groups.
        const qint32 groupID = writer.addGroup(text(group.name), text(group.description));
        // Adds the type and remembers its key in one statement, so that no type can be written
        // without being known to keyOf. The sources and units below follow the same pattern.
        for (const SampleType &type : group.types)
            types.insert(
                text(type.name), writer.addType(groupID, text(type.name), text(type.description)));
    }
    // Kept apart from the other hashes, so a source may share its name with a type, a unit or an
    // ingredient without one replacing the other.
    QHash<QString, qint32> sources;
    for (const SampleEntry &source : sampleSources())
        sources.insert(
            text(source.name), writer.addSource(text(source.name), text(source.description)));
    QHash<QString, qint32> units;
    // The key is stored under the short name, the one the ingredient lines use; the description
    // only goes to the writer.
    for (const SampleEntry &unit : sampleUnits())
        units.insert(text(unit.name), writer.addUnit(text(unit.name), text(unit.description)));

    // Ingredients are listed in the order the recipes first use them.
    QHash<QString, qint32> ingredients;
    // A pass of its own over all recipes, so that the whole list of ingredients exists before the
    // first recipe is added. The check with contains lets each name through once: "Goveja juha"
    // adds "voda" and "sol", so "Prežganka", which uses them too, adds only "maslo", "moka",
    // "kumina", "jajce" and "kruh".
    for (const SampleRecipe &recipe : sampleRecipes())
        for (const SampleSection &section : recipe.sections)
            for (const SampleLine &line : section.lines)
                if (!ingredients.contains(text(line.ingredient)))
                    ingredients.insert(
                        text(line.ingredient), writer.addIngredient(text(line.ingredient)));

    // From here on the hashes are only read. An unknown type or source throws before its recipe is
    // added, while an unknown unit shows up only after the recipe, its section and the lines
    // before it have gone to the writer.
    for (const SampleRecipe &recipe : sampleRecipes()) {
        // The key links the sections below to this recipe. It is not kept any longer, as nothing
        // refers to a recipe by name.
        const qint32 recipeID = writer.addRecipe(
            keyOf(types, recipe.type), keyOf(sources, recipe.source), text(recipe.title));
        // Decided once for the whole recipe. "Goveja juha" has one section and gets no section
        // title; "Potica" has two, so "Testo" and "Nadev" are both written. In a recipe with
        // several sections each one should therefore have its title set in the table, or a null
        // title is passed on.
        const bool titled = recipe.sections.size() > 1;
        // Starts again for each recipe and is raised before use, so the first section gets 1. In
        // "Prekmurska gibanica" the sections from "Testo" to "Jabolčni nadev" get 1 to 5.
        qint32 place = 0;
        for (const SampleSection &section : recipe.sections) {
            // Declared inside the loop so that each section starts with an empty list; outside it,
            // the steps of one section would run on into the next.
            QStringList steps;
            for (const char *step : section.steps)
                steps << text(step);
            // The null QString stands for "no title", the same value that text() gives for a null
            // pointer.
            const QString title = titled ? text(section.title) : QString();
            // The separator goes only between steps, so the six steps of "Žganci" are joined by
            // five line breaks and the text does not end with one. A section with a single step
            // has none, and one without steps gives an empty text.
            const qint32 sectionID
                = writer.addSection(recipeID, ++place, title, steps.join(QStringLiteral("\r\n")));
            // Comes after addSection because each line needs the key of its section. No place
            // number is passed here, unlike for sections; the table order is conveyed only by the
            // order of the calls. The ingredient lookup cannot fail after the earlier pass over
            // the same lines, but the unit lookup can.
            for (const SampleLine &line : section.lines)
                writer.addIngredientLine(sectionID, keyOf(ingredients, line.ingredient),
                    keyOf(units, line.unit), line.amount);
        }
    }
}

} // namespace

namespace schema {

// The entry point and the only function here visible to other files; the tables and helpers stay
// in the unnamed namespace.
void FillSampleCookbook(const QString &path)
{
    // The whole job runs inside the lambda, the construction of the writer included, so an
    // exception from any step goes through passOn together with the name given here.
    passOn("schema:FillSampleCookbook", [&] {
        // Lives only within the lambda, so it is destroyed before passOn returns: after commit
        // when all went well, or while an exception unwinds, in which case commit was not
        // completed.
        CookbookWriter writer(path);
        writeSampleCookbook(writer);
        // Has to stay the last step. Called earlier, it would come before parts of the book had
        // been added, and a name missing from the tables could then no longer stop the filling
        // ahead of the commit.
        writer.commit();
    });
}

} // namespace schema
