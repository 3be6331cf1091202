/*
 * Builds Slovene names, titles and texts for an invented cookbook out of fixed word tables. Lists
 * of names go through uniqueNames, which shuffles plain words first and combinations of words
 * after them, while titles, instructions and descriptions are put together from single draws or a
 * shuffled table. Adjectives are matched to the gender of their noun. The functions keep no state
 * besides the caller's Random, so a result depends on the seed, on the order of calls and on the
 * tables: changing the length of a table, or the order of its entries, changes what a seed
 * produces.
 */
#include "SyntheticNames.h"

#include "Random.h"

#include <QSet>
#include <array>

namespace synthetic {

namespace {

// The values are indexes into Adjective, so their order must stay that of the three forms in each
// adjective entry: masculine, feminine, neuter.
enum Gender { Masculine, Feminine, Neuter };

// The gender is stored because the ending alone does not give it: "sol" and "mast" end like
// masculine nouns but are feminine.
struct Noun
{
    const char *word;
    Gender gender;
};

using Adjective = std::array<const char *, 3>;

// The tables hold plain char strings, so this relies on the compiler storing them as UTF-8;
// otherwise č, š and ž would come out wrong.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The table must not be empty: with N of 0 the range would be 0 to -1, whose span of 0 makes
// between() divide by zero. The result refers into the table itself, so it stays valid after the
// call.
template <typename T, std::size_t N> const T &pickFrom(Random &random, const std::array<T, N> &list)
{
    return list.at(static_cast<std::size_t>(random.between(0, static_cast<int>(N) - 1)));
}

// Changes only the first letter, as Slovene titles are written: "domača juha" becomes "Domača
// juha". The check is needed because an empty string has no character 0.
QString capitalized(QString phrase)
{
    if (!phrase.isEmpty())
        phrase[0] = phrase[0].toUpper();
    return phrase;
}

// The noun's gender picks the form: "moka" is feminine, index 1, so with { "svež", "sveža",
// "sveže" } the result is "sveža moka".
QString agreed(const Adjective &adjective, const Noun &noun)
{
    return text(adjective[noun.gender]) + u' ' + text(noun.word);
}

// Keeps the order of the table, which gives a later shuffle the same starting point on each run.
template <std::size_t N> QStringList words(const std::array<const char *, N> &list)
{
    QStringList result;
    for (const char *word : list)
        result << text(word);
    return result;
}

template <std::size_t N> QStringList nouns(const std::array<Noun, N> &list)
{
    QStringList result;
    for (const Noun &noun : list)
        result << text(noun.word);
    return result;
}

// Gives A times N names, adjective by adjective: 16 adjectives and 60 nouns make 960. Form and
// noun are matched pair by pair, which is why this can't be done by joined().
template <std::size_t A, std::size_t N>
QStringList agreedPairs(const std::array<Adjective, A> &adjectives, const std::array<Noun, N> &list)
{
    QStringList result;
    for (const Adjective &adjective : adjectives)
        for (const Noun &noun : list)
            result << agreed(adjective, noun);
    return result;
}

// For parts that need no agreement, such as "Juhe" and "po domače", giving "Juhe po domače". The
// result has first.size() times second.size() entries, and is empty if either list is.
QStringList joined(const QStringList &first, const QStringList &second)
{
    QStringList result;
    for (const QString &a : first)
        for (const QString &b : second)
            result << a + u' ' + b;
    return result;
}

// Takes the tiers in turn, each shuffled; past the last one, names get a number, so any
// count can be met. Names differ in more than letter case, as the list dialogs demand.
QStringList uniqueNames(Random &random, QList<QStringList> tiers, int count)
{
    QStringList names;
    QSet<QString> seen;
    // The tiers come by value, so shuffling them in place leaves the caller's lists alone. A tier
    // is shuffled only when the loop reaches it, so a small count uses fewer random numbers than a
    // large one.
    for (QStringList &tier : tiers) {
        random.shuffle(tier);
        for (const QString &name : std::as_const(tier)) {
            // Tested before each name is added, so a count of 0 gives an empty list and a tier
            // larger than needed is cut off at count.
            if (names.size() == count)
                return names;
            // Compares in lower case but stores the capitalized form, so "Kaša" and "kaša" would
            // count as one name and the first one met would stay.
            if (!seen.contains(name.toLower())) {
                seen.insert(name.toLower());
                names << capitalized(name);
            }
        }
    }
    // The copy fixes which names get numbers; without it the loop would go on to number names it
    // had just numbered. With names A and B and a count of 5 the result is A, B, A 2, B 2, A 3.
    // The tiers must hold at least one name between them, or a count above 0 would keep the outer
    // loop running with nothing to add.
    const QStringList plain = names;
    for (int number = 2; names.size() < count; ++number)
        for (qsizetype i = 0; i < plain.size() && names.size() < count; ++i)
            names << plain.at(i) + u' ' + QString::number(number);
    return names;
}

// The size in the type must follow the number of entries. Too many entries don't compile, but too
// few leave null pointers at the end, which text() turns into empty strings. The same holds for
// the tables below. These phrases follow a noun of any gender or number unchanged, so they can be
// joined to groups and types alike.
constexpr std::array<const char *, 14> kManners {
    "po dolenjsko",
    "po štajersko",
    "po primorsko",
    "po gorenjsko",
    "po prekmursko",
    "po koroško",
    "po notranjsko",
    "po kraško",
    "po belokranjsko",
    "po istrsko",
    "po babičino",
    "po domače",
    "po kmečko",
    "po meščansko",
};

constexpr std::array<const char *, 30> kGroups {
    "Juhe",
    "Enolončnice",
    "Mesne jedi",
    "Ribje jedi",
    "Jedi iz perutnine",
    "Divjačina",
    "Jedi iz testa",
    "Zelenjavne jedi",
    "Priloge",
    "Solate",
    "Omake in prelivi",
    "Jedi iz jajc",
    "Kaše in žganci",
    "Jedi iz krompirja",
    "Jedi iz stročnic",
    "Sladice",
    "Torte",
    "Pecivo",
    "Kruh",
    "Potice",
    "Zavitki",
    "Štruklji",
    "Kompoti in marmelade",
    "Zimnica",
    "Pijače",
    "Predjedi",
    "Namazi",
    "Postne jedi",
    "Praznične jedi",
    "Jedi na žlico",
};

// Some entries, such as "Postne jedi", are also in kGroups. That does no harm to uniqueness within
// one list, since uniqueNames compares names only within a single call.
constexpr std::array<const char *, 30> kTypes {
    "Hitre jedi",
    "Nedeljsko kosilo",
    "Jedi za goste",
    "Jedi za otroke",
    "Postne jedi",
    "Poletne jedi",
    "Zimske jedi",
    "Jedi iz pečice",
    "Jedi iz lonca",
    "Jedi z žara",
    "Lahke jedi",
    "Jedi za praznike",
    "Jedi za izlet",
    "Jedi iz ostankov",
    "Stare jedi",
    "Sodobne jedi",
    "Jedi brez glutena",
    "Brezmesne jedi",
    "Jedi s skuto",
    "Jedi z gobami",
    "Jedi s sirom",
    "Jedi z zeljem",
    "Jedi s čebulo",
    "Jedi z bučami",
    "Jesenske jedi",
    "Pomladne jedi",
    "Jedi za malico",
    "Jedi za zajtrk",
    "Jedi za večerjo",
    "Kmečke jedi",
};

constexpr std::array<const char *, 12> kPublications {
    "Babičina beležnica",
    "Domača kuhinja",
    "Kuharski zvezek",
    "Nedeljsko kosilo",
    "Praznična miza",
    "Kmečka kuhinja",
    "Slovenska kuharica",
    "Jedi naših mam",
    "Kuhinja s Krasa",
    "Prekmurske dobrote",
    "Gorenjske jedi",
    "Recepti s Pohorja",
};

constexpr std::array<const char *, 25> kFirstNames {
    "Marija",
    "Ana",
    "Frančiška",
    "Terezija",
    "Jožefa",
    "Angela",
    "Nada",
    "Štefka",
    "Zofija",
    "Majda",
    "Vida",
    "Mojca",
    "Špela",
    "Nataša",
    "Janez",
    "Franc",
    "Jože",
    "Anton",
    "Ivan",
    "Marko",
    "Luka",
    "Matej",
    "Žiga",
    "Boštjan",
    "Tomaž",
};

constexpr std::array<const char *, 25> kSurnames {
    "Novak",
    "Horvat",
    "Kovačič",
    "Krajnc",
    "Zupančič",
    "Potočnik",
    "Kovač",
    "Mlakar",
    "Vidmar",
    "Kos",
    "Golob",
    "Turk",
    "Božič",
    "Kralj",
    "Zupan",
    "Bizjak",
    "Hribar",
    "Kastelic",
    "Oblak",
    "Petek",
    "Žagar",
    "Kolar",
    "Košir",
    "Jerič",
    "Rozman",
};

// The double braces are needed: the outer pair opens std::array, the inner one the built-in array
// inside it, and entries that are braced themselves don't compile without both. The gender has to
// be right for each noun, as it decides the adjective form in agreedPairs().
constexpr std::array<Noun, 60> kIngredients { {
    { "česen", Masculine },
    { "krompir", Masculine },
    { "fižol", Masculine },
    { "grah", Masculine },
    { "riž", Masculine },
    { "kvas", Masculine },
    { "sir", Masculine },
    { "med", Masculine },
    { "mak", Masculine },
    { "poper", Masculine },
    { "cimet", Masculine },
    { "majaron", Masculine },
    { "drobnjak", Masculine },
    { "hren", Masculine },
    { "por", Masculine },
    { "ješprenj", Masculine },
    { "peteršilj", Masculine },
    { "timijan", Masculine },
    { "rožmarin", Masculine },
    { "koper", Masculine },
    { "paradižnik", Masculine },
    { "jurček", Masculine },
    { "šampinjon", Masculine },
    { "jajčevec", Masculine },
    { "čebula", Feminine },
    { "moka", Feminine },
    { "sol", Feminine },
    { "skuta", Feminine },
    { "smetana", Feminine },
    { "marmelada", Feminine },
    { "paprika", Feminine },
    { "bučka", Feminine },
    { "zelena", Feminine },
    { "slanina", Feminine },
    { "mast", Feminine },
    { "klobasa", Feminine },
    { "govedina", Feminine },
    { "svinjina", Feminine },
    { "teletina", Feminine },
    { "kaša", Feminine },
    { "polenta", Feminine },
    { "repa", Feminine },
    { "cvetača", Feminine },
    { "kumara", Feminine },
    { "hruška", Feminine },
    { "sliva", Feminine },
    { "češnja", Feminine },
    { "jagoda", Feminine },
    { "limona", Feminine },
    { "čokolada", Feminine },
    { "kumina", Feminine },
    { "gorčica", Feminine },
    { "mleko", Neuter },
    { "jajce", Neuter },
    { "maslo", Neuter },
    { "olje", Neuter },
    { "vino", Neuter },
    { "zelje", Neuter },
    { "meso", Neuter },
    { "jabolko", Neuter },
} };

// All three forms are written out because the stem can change too, as in "sladek", "sladka",
// "sladko", so adding an ending to the first form would not do.
constexpr std::array<Adjective, 16> kIngredientAdjectives { {
    { "svež", "sveža", "sveže" },
    { "suh", "suha", "suho" },
    { "domač", "domača", "domače" },
    { "mlet", "mleta", "mleto" },
    { "prekajen", "prekajena", "prekajeno" },
    { "nasekljan", "nasekljana", "nasekljano" },
    { "kuhan", "kuhana", "kuhano" },
    { "zamrznjen", "zamrznjena", "zamrznjeno" },
    { "ekološki", "ekološka", "ekološko" },
    { "sladek", "sladka", "sladko" },
    { "bel", "bela", "belo" },
    { "rdeč", "rdeča", "rdeče" },
    { "nariban", "naribana", "naribano" },
    { "olupljen", "olupljena", "olupljeno" },
    { "štajerski", "štajerska", "štajersko" },
    { "kraški", "kraška", "kraško" },
} };

// Units() uses each of these twice: alone, and with every adjective from kUnitAdjectives.
constexpr std::array<Noun, 20> kCountedUnits { {
    { "kos", Masculine },
    { "žlica", Feminine },
    { "žlička", Feminine },
    { "ščepec", Masculine },
    { "strok", Masculine },
    { "šopek", Masculine },
    { "list", Masculine },
    { "rezina", Feminine },
    { "vrečka", Feminine },
    { "skodelica", Feminine },
    { "kozarec", Masculine },
    { "lonček", Masculine },
    { "pest", Feminine },
    { "glavica", Feminine },
    { "konzerva", Feminine },
    { "zavitek", Masculine },
    { "kocka", Feminine },
    { "steklenica", Feminine },
    { "paket", Masculine },
    { "kapljica", Feminine },
} };

constexpr std::array<Adjective, 6> kUnitAdjectives { {
    { "velik", "velika", "veliko" },
    { "majhen", "majhna", "majhno" },
    { "zvrhan", "zvrhana", "zvrhano" },
    { "raven", "ravna", "ravno" },
    { "poln", "polna", "polno" },
    { "srednji", "srednja", "srednje" },
} };

// The only noun table from which single entries are drawn; RecipeTitle() needs the whole Noun,
// because the gender chooses the adjective form.
constexpr std::array<Noun, 35> kDishes { {
    { "golaž", Masculine },
    { "zrezek", Masculine },
    { "štrukelj", Masculine },
    { "zavitek", Masculine },
    { "narastek", Masculine },
    { "kruh", Masculine },
    { "kolač", Masculine },
    { "namaz", Masculine },
    { "pire", Masculine },
    { "ričet", Masculine },
    { "šmorn", Masculine },
    { "hlebec", Masculine },
    { "kompot", Masculine },
    { "rižoto", Masculine },
    { "krof", Masculine },
    { "juha", Feminine },
    { "enolončnica", Feminine },
    { "pečenka", Feminine },
    { "omleta", Feminine },
    { "potica", Feminine },
    { "gibanica", Feminine },
    { "pogača", Feminine },
    { "torta", Feminine },
    { "solata", Feminine },
    { "omaka", Feminine },
    { "kaša", Feminine },
    { "polenta", Feminine },
    { "obara", Feminine },
    { "frtalja", Feminine },
    { "krema", Feminine },
    { "pita", Feminine },
    { "rulada", Feminine },
    { "pecivo", Neuter },
    { "meso", Neuter },
    { "zelje", Neuter },
} };

constexpr std::array<Adjective, 24> kDishAdjectives { {
    { "domač", "domača", "domače" },
    { "babičin", "babičina", "babičino" },
    { "pečen", "pečena", "pečeno" },
    { "kuhan", "kuhana", "kuhano" },
    { "dušen", "dušena", "dušeno" },
    { "ocvrt", "ocvrta", "ocvrto" },
    { "prekmurski", "prekmurska", "prekmursko" },
    { "dolenjski", "dolenjska", "dolenjsko" },
    { "kraški", "kraška", "kraško" },
    { "gorenjski", "gorenjska", "gorenjsko" },
    { "štajerski", "štajerska", "štajersko" },
    { "primorski", "primorska", "primorsko" },
    { "koroški", "koroška", "koroško" },
    { "notranjski", "notranjska", "notranjsko" },
    { "belokranjski", "belokranjska", "belokranjsko" },
    { "hiter", "hitra", "hitro" },
    { "prazničen", "praznična", "praznično" },
    { "poleten", "poletna", "poletno" },
    { "zimski", "zimska", "zimsko" },
    { "kmečki", "kmečka", "kmečko" },
    { "nedeljski", "nedeljska", "nedeljsko" },
    { "sočen", "sočna", "sočno" },
    { "lahek", "lahka", "lahko" },
    { "mamin", "mamina", "mamino" },
} };

// Each phrase must read well after any dish, with or without an adjective before it, as
// RecipeTitle() appends it unchanged.
constexpr std::array<const char *, 30> kAccompaniments {
    "s kislim zeljem",
    "z ajdovo kašo",
    "s krompirjem",
    "z jurčki",
    "s smetano",
    "na žaru",
    "iz pečice",
    "s česnom",
    "z orehi",
    "s skuto",
    "z jabolki",
    "s pršutom",
    "v omaki",
    "s polento",
    "z žganci",
    "s hrenom",
    "s šparglji",
    "z bučnim oljem",
    "s suhimi slivami",
    "z medom",
    "s cimetom",
    "z zelenjavo",
    "s sirom",
    "z mlinci",
    "s čebulo",
    "z rdečim vinom",
    "s tartufi",
    "po kmečko",
    "po babičino",
    "za nedeljsko kosilo",
};

// SectionTitles() does not check for repeats, so the titles of a recipe differ only as long as the
// entries here do.
constexpr std::array<const char *, 20> kSectionTitles {
    "Testo",
    "Nadev",
    "Krema",
    "Omaka",
    "Preliv",
    "Priloga",
    "Meso",
    "Zelenjava",
    "Juha",
    "Glazura",
    "Solata",
    "Posip",
    "Marinada",
    "Kvašeno testo",
    "Biskvit",
    "Cmoki",
    "Ocvirki",
    "Zabela",
    "Okras",
    "Sirup",
};

// Instructions() puts these in random order, so each must be a complete sentence that doesn't
// count on the one before it.
constexpr std::array<const char *, 30> kSteps {
    "Čebulo drobno sesekljamo in jo na maščobi zlato rumeno prepražimo.",
    "Dodamo meso in ga na hitro popečemo z vseh strani.",
    "Zalijemo z vodo ali juho, pokrijemo in dušimo na majhnem ognju.",
    "Zelenjavo očistimo, operemo in narežemo na enake kose.",
    "Moko presejemo v skledo in na sredini naredimo jamico.",
    "Dodamo jajca, sol in mlačno mleko ter zamesimo gladko testo.",
    "Testo pokrijemo s prtičkom in ga pustimo počivati na toplem.",
    "Testo razvaljamo na pomokani deski za nožev hrbet na debelo.",
    "Nadev enakomerno razmažemo po testu in ga tesno zvijemo.",
    "Pekač namastimo in potresemo z moko.",
    "Solimo, popramo in začinimo po okusu.",
    "Vse skupaj dobro premešamo in pustimo stati nekaj minut.",
    "Beljake stepemo v trd sneg in ga previdno vmešamo v maso.",
    "Maslo penasto umešamo s sladkorjem in rumenjaki.",
    "Krompir olupimo, narežemo na kolobarje in skuhamo v slani vodi.",
    "Gobe očistimo, narežemo na lističe in jih podušimo na maslu.",
    "Omako precedimo, jo zgostimo z malo moke in še enkrat prevremo.",
    "Jed ponudimo toplo, potreseno s sesekljanim peteršiljem.",
    "Ohlajeno razrežemo na kose in potresemo s sladkorjem v prahu.",
    "Med kuhanjem večkrat premešamo, da se ne prime dna.",
    "Po potrebi prilijemo malo vode, da se jed ne osuši.",
    "Sadje operemo, razpolovimo in mu odstranimo koščice.",
    "Smetano stepemo in jo ohlajeno razmažemo po vrhu.",
    "Ocvirke segrejemo in z njimi zabelimo jed tik pred serviranjem.",
    "Zelje naribamo, ga solimo in pustimo, da spusti sok.",
    "Meso operemo, osušimo, nasolimo in natremo z začimbami.",
    "Ponudimo s solato ali s kislim mlekom.",
    "Kvas razdrobimo v mlačno mleko s ščepcem sladkorja in pustimo, da vzhaja.",
    "Fižol čez noč namočimo in ga skuhamo do mehkega.",
    "Preden jed ponudimo, jo pustimo nekaj minut počivati.",
};

// Shared by groups, types and sources, so the wording has to suit all three.
constexpr std::array<const char *, 8> kDescriptions {
    "Recepti, ki so se ohranili v družini.",
    "Jedi za vsak dan, preproste in hitre.",
    "Zbrano po domačih zvezkih in starih kuharicah.",
    "Preizkušeno v domači kuhinji.",
    "Jedi, ki jih radi pripravimo za goste.",
    "Kuhamo iz tega, kar je na voljo v tem letnem času.",
    "Nekaj jedi traja dlje, vendar se splača počakati.",
    "Največ jih je iz kmečke kuhinje.",
};

} // namespace

QStringList GroupNames(Random &random, int count)
{
    // 30 plain names, then 30 * 14 = 420 with a manner added; numbers would appear only past 450.
    return uniqueNames(random, { words(kGroups), joined(words(kGroups), words(kManners)) }, count);
}

QStringList TypeNames(Random &random, int count)
{
    // Each call shuffles afresh, so names are unique within one call only, and two groups may have
    // types of the same name.
    return uniqueNames(random, { words(kTypes), joined(words(kTypes), words(kManners)) }, count);
}

QStringList SourceNames(Random &random, int count)
{
    // With 12 publications and 25 * 25 = 625 personal names, a count of 250 takes all the
    // publications and 238 of the personal names.
    return uniqueNames(
        random, { words(kPublications), joined(words(kFirstNames), words(kSurnames)) }, count);
}

QStringList IngredientNames(Random &random, int count)
{
    // The 60 plain nouns come first, so a count of 400 has all of them plus 340 of the 960 pairs
    // with an adjective.
    return uniqueNames(
        random, { nouns(kIngredients), agreedPairs(kIngredientAdjectives, kIngredients) }, count);
}

QList<UnitKind> Units()
{
    // After the name come the bounds and the step of the amounts. The range from lowest to highest
    // must be a multiple of the step, or the highest amount would never be drawn.
    QList<UnitKind> units {
        { QStringLiteral("g"), 5, 1000, 5 },
        { QStringLiteral("dag"), 1, 100, 1 },
        { QStringLiteral("kg"), 1, 5, 1 },
        { QStringLiteral("ml"), 10, 1000, 10 },
        { QStringLiteral("dl"), 1, 20, 1 },
        { QStringLiteral("l"), 1, 5, 1 },
    };
    // 20 plain nouns and 6 * 20 = 120 pairs, so with the six measures above there are 146 units.
    // No Random is involved: the list and its order are the same for every seed.
    QStringList counted = nouns(kCountedUnits);
    counted << agreedPairs(kUnitAdjectives, kCountedUnits);
    for (const QString &name : std::as_const(counted))
        units.append({ name, 1, 8, 1 });
    return units;
}

QString RecipeTitle(Random &random)
{
    // The dish is drawn first because its gender is needed for the adjective.
    const Noun &dish = pickFrom(random, kDishes);
    const bool withAdjective = random.chance(70);
    QString title
        = withAdjective ? agreed(pickFrom(random, kDishAdjectives), dish) : text(dish.word);
    // A title is never the bare noun: without an adjective the accompaniment is certain. About 42
    // % of titles get both, 28 % only the adjective and 30 % only the accompaniment. When there is
    // no adjective, || skips the second draw.
    if (!withAdjective || random.chance(60))
        title += u' ' + text(pickFrom(random, kAccompaniments));
    return capitalized(title);
}

QStringList SectionTitles(Random &random, int count)
{
    // Shuffling and cutting gives different titles without redrawing. mid() returns at most the 20
    // there are, so a larger count yields a shorter list.
    QStringList titles = words(kSectionTitles);
    random.shuffle(titles);
    return titles.mid(0, count);
}

QString Instructions(Random &random)
{
    // Taking the front of a shuffled list keeps a sentence from appearing twice in one text; 2 to
    // 7 of the 30 remain.
    QStringList steps = words(kSteps);
    random.shuffle(steps);
    steps = steps.mid(0, random.between(2, 7));
    // Added after the cut, so baking always comes last and a text has 2 to 8 lines. The draws give
    // 10 to 60 minutes in steps of 5 and 160 to 220 °C in steps of 10. The minutes are drawn
    // before the temperature, an order that C++17 guarantees for chained calls.
    if (random.chance(40))
        steps << QStringLiteral("Pečemo %1 minut pri %2 °C.")
                     .arg(random.between(2, 12) * 5)
                     .arg(random.between(16, 22) * 10);
    return steps.join(QStringLiteral("\r\n"));
}

QString Description(Random &random)
{
    // About half the descriptions are empty, so a database holds both cases. An empty one takes
    // one draw less, which shifts the numbers later calls get.
    if (random.chance(50))
        return {};
    return text(pickFrom(random, kDescriptions));
}

} // namespace synthetic
