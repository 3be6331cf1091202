#include "core/Errors.h"

#include "core/Version.h"

namespace {

QString programTitle()
{
    return QString::fromUtf8(version::kTitle);
}

} // namespace

AppError::AppError(QString source, QString description, Cause cause)
    : m_source(std::move(source))
    , m_description(std::move(description))
    , m_cause(cause)
    , m_what(QString(m_source + QStringLiteral("->") + m_description).toStdString())
{ }

AppError AppError::fromProgram(const QString &description)
{
    return AppError(programTitle(), description);
}

void rethrowTagged(const char *tag)
{
    const QString source = QString::fromUtf8(tag);
    const std::exception_ptr caught = std::current_exception();
    if (!caught)
        throw AppError(source, programTitle() + QStringLiteral("->Neznana napaka"));
    try {
        std::rethrow_exception(caught);
    } catch (const AppError &error) {
        throw AppError(
            source, error.source() + QStringLiteral("->") + error.description(), error.cause());
    } catch (const std::exception &error) {
        throw AppError(
            source, programTitle() + QStringLiteral("->") + QString::fromUtf8(error.what()));
    } catch (...) {
        throw AppError(source, programTitle() + QStringLiteral("->Neznana napaka"));
    }
}
