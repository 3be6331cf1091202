// Reading the saved pages of the corpus as the import does (parse, find the recipe, split its
// lines), beside its floor: the same bytes through libxml2's HTML parser with no handler at all.
#include "corpus/CorpusPages.h"
#include "exchange/RecipeReader.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <memory>
#include <stdexcept>

namespace {

const CorpusPages &Pages()
{
    static const std::unique_ptr<CorpusPages> pages = std::make_unique<CorpusPages>(
        QStringLiteral(JEDILKO_CORPUS), QDir::currentPath() + QStringLiteral("/bench-data"));
    return *pages;
}

void BM_ReadCorpusPages(benchmark::State &state)
{
    const QList<CorpusPage> &pages = Pages().pages();
    for (auto _ : state) {
        qsizetype recipes = 0;
        for (const CorpusPage &page : pages)
            recipes
                += exchange::readRecipes(page.bytes, page.name + QStringLiteral(".html"), QString())
                       .recipes.size();
        if (recipes == 0)
            throw std::runtime_error("no page gave a recipe");
        benchmark::DoNotOptimize(recipes);
    }
    state.counters["pages"] = double(pages.size());
}

void BM_ReadCorpusPages_Floor(benchmark::State &state)
{
    const QList<CorpusPage> &pages = Pages().pages();
    xmlSAXHandler nothing;
    std::memset(&nothing, 0, sizeof nothing);
    nothing.initialized = XML_SAX2_MAGIC;
    for (auto _ : state) {
        for (const CorpusPage &page : pages) {
            htmlParserCtxtPtr parser = htmlCreatePushParserCtxt(
                &nothing, nullptr, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
            htmlCtxtUseOptions(parser,
                HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
                    | HTML_PARSE_IGNORE_ENC);
            htmlParseChunk(parser, page.bytes.constData(), int(page.bytes.size()), 1);
            htmlFreeParserCtxt(parser);
        }
    }
}

} // namespace

BENCHMARK(BM_ReadCorpusPages)->Arg(384)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCorpusPages_Floor)->Arg(384)->Unit(benchmark::kMillisecond)->UseRealTime();
