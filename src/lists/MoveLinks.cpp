#include "lists/MoveLinks.h"

#include "core/Errors.h"
#include "data/modDatabase.h"

using namespace Qt::StringLiterals;

void MoveLinksAndDelete(const LinkedList &list, qint64 lngID, qint64 lngReplacementID)
{
    passOn("frmChangeLink:MoveLinksAndDelete", [&] {
        const QString id = QString::number(lngID);
        modDatabase::Transaction transaction;
        // One statement for all uses, those added since they were counted included.
        modDatabase::GetRecordset(u"UPDATE "_s % list.strRelTable % u" SET "_s % list.strFieldID
            % u" = "_s % QString::number(lngReplacementID) % u" WHERE "_s % list.strFieldID
            % u" = "_s % id % u';');
        Recordset rs = modDatabase::GetRecordset(u"SELECT * FROM "_s % list.strTable % u" WHERE "_s
            % list.strFieldID % u" = "_s % id % u';');
        rs.deleteCurrent();
        rs.close();
        transaction.commit();
    });
}
