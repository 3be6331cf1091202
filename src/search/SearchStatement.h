#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

// The search over six fields of the recipes and the statement that runs it. Every search value
// reaches the database as a bound parameter, never as part of the SQL text.
namespace searchStatement {

// The fields in their fixed order: the rows of the criteria list and the order of the conditions.
enum Field { fldGroup, fldType, fldRecipeTitle, fldSectionTitle, fldIngredient, fldInstructions };
inline constexpr int kFieldCount = 6;

// Modes and conditions: 0 all must match (AND), 1 at least one (OR).
struct FieldCriteria
{
    QStringList values;
    int mode = 0;
};

struct Criteria
{
    std::array<FieldCriteria, kFieldCount> fields;
    int condition = 0;
    // The result column to sort by, 1 to 4; negative for descending.
    qint16 sortState = 1;
};

struct Statement
{
    QString sql;
    QVariantList params; // in the order of the "?" markers
};

// "AND" for 0, "OR" for 1, empty otherwise.
QString GetOperator(int intMode);

// Title, key, group name and subgroup name of every recipe that meets the criteria.
Statement GenerateStatement(const Criteria &criteria);

// The values stored for the field that hold the filter text ("%" and "_" in it are wildcards),
// each once, in order; none for the instructions, whose values can only be typed.
Statement AvailableStatement(Field field, const QString &strFilter);

// Every value stored for the field in a file cookbook, row by row in the order of their keys;
// empty for the instructions.
QString StoredValuesStatement(Field field);

// After a click on the header of result column p (1 to 4): that column ascending, or the same
// column in the other direction.
qint16 SortStateAfterClick(qint16 sortState, int p);

} // namespace searchStatement
