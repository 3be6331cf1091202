#pragma once

#include <QtGlobal>

// The five kinds of list entry, and the key through which a dialog hands back the row it stored.
enum RecordType {
    rtGroup = 1,
    rtType = 2,
    rtSource = 3,
    rtUnit = 4,
    rtIngredient = 5,
};

namespace modGeneral {

// The key of the row that the record dialog or the recipe editor stored last; -1 when the
// dialog stored nothing.
inline qint64 lngReturnID = -1;

} // namespace modGeneral
