#include "dialogs/AccessConversion.h"

#include "access/AccessFile.h"
#include "app/ui/Ui.h"
#include "core/LogError.h"
#include "dialogs/frmConvert.h"

using namespace Qt::StringLiterals;

namespace accessConversion {

namespace {

// The tables as a cook knows them, in the order of the report.
const QStringList kTableNames { u"Skupine"_s, u"Podskupine"_s, u"Viri"_s, u"Enote"_s,
    u"Sestavine"_s, u"Recepti"_s, u"Deli receptov"_s, u"Povezave receptov z deli"_s,
    u"Vrstice sestavin"_s };

} // namespace

QString Question(const QString &path)
{
    return u"Kuharska knjiga »"_s + path
        + u"« je v obliki Jedilka za Windows.\r\n\r\nAli jo želite pretvoriti v novo kuharsko "
          "knjigo? Izvirna datoteka ostane, kakršna je."_s;
}

QString ReportText(const QString &target, const conversion::Report &report)
{
    QString text = u"Kuharska knjiga je pretvorjena v novo datoteko:\r\n"_s + target
        + u"\r\n\r\nPrevzete vrstice:"_s;
    for (qsizetype i = 0; i < report.tables.size(); ++i)
        text += u"\r\n"_s + kTableNames.value(i, report.tables.at(i).table) + u": "_s
            + QString::number(report.tables.at(i).rows);
    if (!report.repairs.isEmpty()) {
        text += u"\r\n\r\nPopravljeno:"_s;
        for (const repairs::Repair &repair : report.repairs)
            text += u"\r\n"_s + repairs::Describe(repair);
    }
    return text;
}

QString FailureText(const QString &description)
{
    return u"Kuharske knjige ni bilo mogoče pretvoriti. Nova datoteka ni bila zapisana.\r\n\r\n"_s
        + description;
}

QString Offer(QWidget *parent, const QString &path)
{
    if (path.isEmpty() || !accessFile::IsAccessFile(path) || !ui::ask(parent, Question(path)))
        return {};
    const QString target = conversion::ConvertedName(path);
    frmConvert dlg(parent, path, target);
    if (ui::runModal(dlg) != QDialog::Accepted) {
        if (!dlg.failure().isEmpty()) {
            LogError(u"accessConversion:Offer->"_s + dlg.failureChain());
            ui::inform(parent, FailureText(dlg.failure()), ui::Icon::Exclamation);
        }
        return {};
    }
    ui::inform(parent, ReportText(target, dlg.report()));
    return target;
}

} // namespace accessConversion
