/*
 * Swaps the stored header and footer for the program's own while print jobs run; beginJob and
 * endJob must come in pairs.
 */
#include "browser/PageSetup.h"

#include "core/modRegistry.h"

using namespace Qt::StringLiterals;

namespace {

const QString kHeaderValue = u"header"_s;
const QString kFooterValue = u"footer"_s;

QString Key()
{
    return QString::fromUtf8(modRegistry::kPageSetupKey);
}

} // namespace

const QString PageSetup::kHeader = u"&w&bStran &p od &P"_s;
const QString PageSetup::kFooter;

void PageSetup::beginJob()
{
    // With a job pending the store holds the program's own texts, which must not be saved as the
    // user's.
    if (m_pending == 0) {
        m_savedHeader
            = modRegistry::GetRegistryString(Key(), kHeaderValue, u"&w&bPage &p of &P"_s, false);
        m_savedFooter = modRegistry::GetRegistryString(Key(), kFooterValue, u"&u&b&d"_s, false);
    }
    ++m_pending;
    modRegistry::SetRegistryString(Key(), kHeaderValue, kHeader, false);
    modRegistry::SetRegistryString(Key(), kFooterValue, kFooter, false);
}

void PageSetup::endJob()
{
    // Without a job nothing was saved, and the empty members would overwrite the user's values.
    if (m_pending == 0)
        return;
    if (--m_pending > 0)
        return;
    modRegistry::SetRegistryString(Key(), kHeaderValue, m_savedHeader, false);
    modRegistry::SetRegistryString(Key(), kFooterValue, m_savedFooter, false);
}
