#include "exchange/Units.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

struct UnitWords
{
    Unit unit;
    bool convertsTo; // whether an amount of another unit may be taken into this one
    const char16_t *words; // its forms, "|" between them, in small letters
};

// Slovenian first, then English, German, French, Dutch, the Nordic, Italian, Spanish,
// Portuguese, Czech, Slovak, Polish, Hungarian, Turkish and Chinese forms. The American cup and
// spoons are one measure (a cup is 16 tablespoons, a tablespoon 3 teaspoons); the cups of other
// kitchens differ from it and from each other, so they are a "skodelica" of no measure.
const UnitWords kWords[] = {
    { { u"g"_s, Measure::Mass, 1 }, true,
        u"g|gr|gms|grs|gram|grama|grami|gramov|grams|gramm|gramme|grammes|gramos|gramas|grammi|"
        u"grammo|"
        u"gramů|gramy|gramów|gramu|gramo|克" },
    { { u"dag"_s, Measure::Mass, 10 }, false,
        u"dag|dkg|dekagram|dekagrama|dekagrami|dekagramov|dekagramů|dekagramy" },
    { { u"kg"_s, Measure::Mass, 1000 }, true,
        u"kg|kilogram|kilograma|kilogrami|kilogramov|kilograms|kilogramm|kilogramme|kilogrammes|"
        u"kilo|kilos|kilogramů|kilogramy|千克|公斤" },
    { { u"mg"_s, Measure::None, 1 }, false, u"mg|milligram|milligrams|miligram|miligramov" },
    { { u"ml"_s, Measure::Volume, 1 }, true,
        u"ml|mililiter|mililitra|mililitri|mililitrov|milliliter|milliliters|millilitre|"
        u"millilitres|"
        u"millilitri|mililitros|mililitrů|mililitry|mililitrów|毫升" },
    { { u"cl"_s, Measure::Volume, 10 }, false,
        u"cl|centiliter|centilitre|centilitres|centiliters" },
    { { u"dl"_s, Measure::Volume, 100 }, true,
        u"dl|deciliter|decilitra|decilitri|decilitrov|decilitre|decilitres|deciliters|decilitrů" },
    { { u"l"_s, Measure::Volume, 1000 }, true,
        u"l|liter|litra|litri|litrov|liters|litre|litres|litr|litry|litrů|litrów|litro|litros|升" },
    { { u"žlička"_s, Measure::Kitchen, 1 }, true,
        u"žlička|žličke|žlički|žličk|žličko|kavna žlička|kavne žličke|kavni žlički|kavnih žličk|"
        u"kavno žličko|čajna žlička|čajne žličke|čajni žlički|čajnih žličk|čajno žličko|"
        u"tsp|tsps|teaspoon|teaspoons|tea spoon|tea spoons|"
        u"tl|teelöffel|teelöffeln|"
        u"c. à café|c.à.c|c. à c.|c.à c.|c à café|càc|cac|cuillère à café|cuillères à café|"
        u"cuillerée à café|cuillerées à café|cuil. à café|"
        u"theelepel|theelepels|thl|"
        u"tsk|tesked|teskje|teskjeer|ts|"
        u"cucchiaino|cucchiaini|cucharadita|cucharaditas|colher de chá|colheres de chá|"
        u"lžička|lžičky|lžiček|lžičku|lyžička|lyžičky|lyžičiek|lyžičku|łyżeczka|łyżeczki|łyżeczek|"
        u"čl|kl|čajová lžička|čajové lžičky|čajových lžiček|kávová lyžička|kávové lyžičky|"
        u"kávových lyžičiek|"
        u"kk|tk|kávéskanál|teáskanál|çay kaşığı|茶匙|小匙|小勺" },
    { { u"žlica"_s, Measure::Kitchen, 3 }, true,
        u"žlica|žlice|žlici|žlic|žlico|žl|jedilna žlica|jedilne žlice|jedilni žlici|jedilnih žlic|"
        u"jedilno žlico|"
        u"tbsp|tbsps|tbs|tbl|tablespoon|tablespoons|table spoon|table spoons|"
        u"el|esslöffel|eßlöffel|"
        u"c. à soupe|c.à.s|c. à s.|c.à s.|c à soupe|càs|cas|cs|cuillère à soupe|cuillères à soupe|"
        u"cuillerée à soupe|cuillerées à soupe|cuil. à soupe|"
        u"eetlepel|eetlepels|"
        u"msk|matsked|ss|spiseskje|spiseskjeer|spsk|"
        u"cucchiaio|cucchiai|cucharada|cucharadas|colher de sopa|colheres de sopa|"
        u"lžíce|lžic|lžíci|lyžica|lyžice|lyžíc|lyžicu|łyżka|łyżki|łyżek|"
        u"pl|polévková lžíce|polévkové lžíce|polévkových lžic|polievková lyžica|"
        u"polievkové lyžice|polievkových lyžíc|"
        u"ek|evőkanál|yemek kaşığı|汤匙|大匙|大勺" },
    { { u"fl oz"_s, Measure::Kitchen, 6 }, false,
        u"fl oz|fl. oz|fl.oz|floz|fluid ounce|fluid ounces" },
    { { u"skodelica"_s, Measure::Kitchen, 48 }, true, u"cup|cups|c" },
    { { u"skodelica"_s, Measure::None, 1 }, false,
        u"skodelica|skodelice|skodelici|skodelic|skodelico|"
        u"tasse|tassen|tasses|kopje|kopjes|tazza|tazze|taza|tazas|xícara|xícaras|"
        u"hrnek|hrnky|hrnku|hrnků|hrnček|hrnčeky|hrnčeka|šálek|šálky|bögre|filiżanka|filiżanki" },
    { { u"kozarec"_s, Measure::None, 1 }, false,
        u"kozarec|kozarca|kozarci|kozarcev|glass|glasses|jar|jars|glas|gläser|verre|verres|"
        u"bicchiere|bicchieri|vaso|vasos|szklanka|szklanki|szklanek|sklenice|sklenička|pohár|"
        u"su bardağı" },
    { { u"ščepec"_s, Measure::None, 1 }, false,
        u"ščepec|ščepca|ščepci|ščepcev|pinch|pinches|prise|prisen|pincée|pincées|snufje|snufjes|"
        u"pizzico|pizzichi|pizca|pizcas|pitada|pitadas|špetka|špetky|štipka|štipky|szczypta|"
        u"szczypty|csipet|nypa|klype|knivspids" },
    { { u"kanček"_s, Measure::None, 1 }, false, u"kanček|kančka|dash|dashes|schuss|trait" },
    { { u"kapljica"_s, Measure::None, 1 }, false,
        u"kapljica|kapljice|kapljic|drop|drops|tropfen|goutte|gouttes|druppel|druppels" },
    { { u"strok"_s, Measure::None, 1 }, false,
        u"strok|stroka|stroki|strokov|clove|cloves|zehe|zehen|gousse|gousses|teen|teentje|"
        u"teentjes|tenen|spicchio|spicchi|diente|dientes|dente|dentes|stroužek|stroužky|stroužků|"
        u"strúčik|strúčiky|strúčikov|ząbek|ząbki|ząbków|klyfta|klyftor|fedd|fed|gerezd|diş|瓣" },
    { { u"šopek"_s, Measure::None, 1 }, false,
        u"šopek|šopka|šopki|šopkov|šop|šopa|šopi|šopov|bunch|bunches|bund|bündel|botte|bottes|"
        u"bos|bosje|mazzetto|mazzo|manojo|maço|svazek|svazku|zväzok|pęczek|knippe|bunt|csokor|"
        u"demet" },
    { { u"list"_s, Measure::None, 1 }, false,
        u"list|lista|listi|listov|leaf|leaves|blatt|blätter|feuille|feuilles|blaadje|blaadjes|"
        u"foglia|foglie|hoja|hojas|folha|folhas|listy|listů|liść|liście|liści" },
    { { u"vejica"_s, Measure::None, 1 }, false,
        u"vejica|vejice|vejici|vejic|vejico|sprig|sprigs|zweig|zweige|zweiglein|brin|brins|takje|"
        u"takjes|rametto|rametti|ramita|ramitas|raminho|snítka|snítky|vetvička|vetvičky|gałązka|"
        u"gałązki|kvist|kvistar" },
    { { u"rezina"_s, Measure::None, 1 }, false,
        u"rezina|rezine|rezini|rezin|rezino|slice|slices|scheibe|scheiben|tranche|tranches|plakje|"
        u"plakjes|fetta|fette|rebanada|rebanadas|rodaja|rodajas|fatia|fatias|plátek|plátky|plátků|"
        u"plátok|plasterek|plasterki|plaster|plastry|skiva|skivor|skive|skiver|szelet|dilim" },
    { { u"zavitek"_s, Measure::None, 1 }, false,
        u"zavitek|zavitka|zavitki|zavitkov|package|packages|packet|packets|pkg|pack|packs|"
        u"packung|packungen|päckchen|pck|pkg|paquet|paquets|pakje|pakjes|confezione|confezioni|"
        u"paquete|paquetes|pacote|pacotes|balíček|balíčky|balení|balenie|opakowanie|opakowania|"
        u"paket|csomag" },
    { { u"vrečka"_s, Measure::None, 1 }, false,
        u"vrečka|vrečke|vrečki|vrečk|vrečko|sachet|sachets|bag|bags|envelope|envelopes|beutel|"
        u"tüte|tüten|zakje|zakjes|bustina|bustine|sobre|sobres|sáček|sáčky|vrecko|vrecúško|"
        u"torebka|torebki|påse|pose|tasak" },
    { { u"pest"_s, Measure::None, 1 }, false,
        u"pest|pesti|handful|handfuls|handvoll|poignée|poignées|handje|handjevol|handvol|manciata|"
        u"puñado|punhado|hrst|hrsti|garść|garści|näve|neve|håndfuld|marék|avuç" },
    { { u"pločevinka"_s, Measure::None, 1 }, false,
        u"pločevinka|pločevinke|pločevinki|pločevink|pločevinko|can|cans|tin|tins|dose|dosen|"
        u"boîte|boîtes|blik|blikje|blikjes|lata|latas|lattina|plechovka|plechovky|puszka|puszki|"
        u"burk|boks|konzerv" },
    { { u"lonček"_s, Measure::None, 1 }, false,
        u"lonček|lončka|lončki|lončkov|becher|kelímek|kelímky|tub|tubs" },
    { { u"kocka"_s, Measure::None, 1 }, false,
        u"kocka|kocke|kocki|kock|kocko|cube|cubes|würfel|kostka|kostky" },
    { { u"palčka"_s, Measure::None, 1 }, false,
        u"palčka|palčke|palčki|stick|sticks|stange|stangen" },
    { { u"steblo"_s, Measure::None, 1 }, false,
        u"steblo|stebla|stebel|stalk|stalks|stem|stems|stange|tige|tiges|stengel|stengels|stjälk" },
    { { u"glavica"_s, Measure::None, 1 }, false,
        u"glavica|glavice|glavici|glavic|head|heads|kopf|köpfe|tête|têtes|krop" },
    { { u"oz"_s, Measure::Weight, 1 }, true, u"oz|ounce|ounces|onza|onzas|unze|unzen" },
    { { u"lb"_s, Measure::Weight, 16 }, true, u"lb|lbs|pound|pounds" },
    { { u"pint"_s, Measure::None, 1 }, false, u"pint|pints|pt" },
    { { u"quart"_s, Measure::None, 1 }, false, u"quart|quarts|qt" },
    { { u"gallon"_s, Measure::None, 1 }, false, u"gallon|gallons|gal" },
    { { u"kos"_s, Measure::None, 1 }, false,
        u"kos|kosa|kosi|kosov|piece|pieces|pc|pcs|stück|stk|pièce|pièces|stuk|stuks|pezzo|pezzi|"
        u"pieza|piezas|pedaço|pedaços|kus|kusy|kusů|ks|szt|sztuka|sztuki|st|db|darab|adet|个|個" },
};

struct Tables
{
    QHash<QString, const Unit *> byWord;
    qsizetype longestWord = 0;
    QList<const Unit *> targets; // units an amount may be taken into, the larger first
    const Unit *piece = nullptr;
    QHash<QString, const Unit *> mealMaster;
};

const Unit &unitNamed(const QString &name, Measure measure)
{
    for (const UnitWords &words : kWords)
        if (words.unit.name == name && words.unit.measure == measure)
            return words.unit;
    Q_UNREACHABLE();
}

const Tables &tables()
{
    static const std::unique_ptr<Tables> built = [] {
        auto t = std::make_unique<Tables>();
        for (const UnitWords &words : kWords) {
            for (const QString &word : QString::fromUtf16(words.words).split(u'|')) {
                if (!t->byWord.contains(word))
                    t->byWord.insert(word, &words.unit);
                t->longestWord = std::max(t->longestWord, word.size());
            }
            if (words.convertsTo)
                t->targets.append(&words.unit);
        }
        std::sort(t->targets.begin(), t->targets.end(),
            [](const Unit *a, const Unit *b) { return a->size > b->size; });
        t->piece = &unitNamed(u"kos"_s, Measure::None);
        const auto code = [&](const char16_t *codes, const QString &name, Measure measure) {
            for (const QString &c : QString::fromUtf16(codes).split(u'|'))
                t->mealMaster.insert(c, &unitNamed(name, measure));
        };
        code(u"t|ts|tsp", u"žlička"_s, Measure::Kitchen);
        code(u"T|tb|tbsp|Tb|TB", u"žlica"_s, Measure::Kitchen);
        code(u"c|C|cup", u"skodelica"_s, Measure::Kitchen);
        code(u"fl", u"fl oz"_s, Measure::Kitchen);
        code(u"oz", u"oz"_s, Measure::Weight);
        code(u"lb", u"lb"_s, Measure::Weight);
        code(u"pt", u"pint"_s, Measure::None);
        code(u"qt", u"quart"_s, Measure::None);
        code(u"ga", u"gallon"_s, Measure::None);
        code(u"pn", u"ščepec"_s, Measure::None);
        code(u"ds", u"kanček"_s, Measure::None);
        code(u"dr", u"kapljica"_s, Measure::None);
        code(u"cn", u"pločevinka"_s, Measure::None);
        code(u"pk", u"zavitek"_s, Measure::None);
        code(u"sl", u"rezina"_s, Measure::None);
        code(u"bn", u"šopek"_s, Measure::None);
        code(u"ea|x", u"kos"_s, Measure::None);
        code(u"g", u"g"_s, Measure::Mass);
        code(u"kg", u"kg"_s, Measure::Mass);
        code(u"mg", u"mg"_s, Measure::None);
        code(u"ml", u"ml"_s, Measure::Volume);
        code(u"cl", u"cl"_s, Measure::Volume);
        code(u"dl", u"dl"_s, Measure::Volume);
        code(u"l", u"l"_s, Measure::Volume);
        return t;
    }();
    return *built;
}

} // namespace

const Unit *unitAtStart(QStringView text, qsizetype *length)
{
    const Tables &t = tables();
    const QString lower = text.left(t.longestWord + 1).toString().toLower();
    for (qsizetype n = std::min(t.longestWord, lower.size()); n > 0; --n) {
        // A unit is a whole word, except that in CJK text no blank stands between words.
        if (n < lower.size() && lower[n].isLetter() && lower[n - 1].unicode() < 0x2E80
            && lower[n].unicode() < 0x2E80)
            continue;
        const auto found = t.byWord.constFind(lower.left(n));
        if (found == t.byWord.constEnd())
            continue;
        *length = n + (n < text.size() && text[n] == u'.' ? 1 : 0);
        return found.value();
    }
    return nullptr;
}

const Unit *mealMasterUnit(QStringView code, QString *sizeWord)
{
    sizeWord->clear();
    const QString key = code.trimmed().toString();
    if (key.isEmpty())
        return &pieceUnit();
    static const QHash<QString, QString> sizes { { u"sm"_s, u"small"_s }, { u"md"_s, u"medium"_s },
        { u"lg"_s, u"large"_s } };
    if (const auto size = sizes.constFind(key.toLower()); size != sizes.constEnd()) {
        *sizeWord = size.value();
        return &pieceUnit();
    }
    const Tables &t = tables();
    const auto found = t.mealMaster.constFind(key);
    if (found != t.mealMaster.constEnd())
        return found.value();
    return t.mealMaster.value(key.toLower(), nullptr);
}

const Unit &pieceUnit()
{
    return *tables().piece;
}

const Unit *wholeIn(const Unit &unit, qint64 numerator, qint64 denominator, qint64 *amount)
{
    if (denominator <= 0)
        return nullptr;
    if (numerator % denominator == 0) {
        *amount = numerator / denominator;
        return &unit;
    }
    if (unit.measure == Measure::None)
        return nullptr;
    for (const Unit *target : tables().targets) {
        if (target->measure != unit.measure || target->size >= unit.size)
            continue;
        const qint64 scaled = numerator * unit.size;
        const qint64 below = denominator * target->size;
        if (scaled % below == 0) {
            *amount = scaled / below;
            return target;
        }
    }
    return nullptr;
}

} // namespace exchange
