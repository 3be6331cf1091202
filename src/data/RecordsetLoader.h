#pragma once

#include "data/Recordset.h"

#include <QVariantList>

// Runs a query and reads its whole result into a Recordset; the only way to make a filled one.
class RecordsetLoader
{
public:
    // Throws AppError with the driver's error when the query fails.
    static Recordset load(const std::shared_ptr<Connection> &connection, const QString &sql,
        const QVariantList &params);
    // The same query read forward only, positioned on its first row; errors on later rows are
    // thrown by moveNext.
    static Recordset open(const std::shared_ptr<Connection> &connection, const QString &sql,
        const QVariantList &params);
};
