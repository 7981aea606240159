#include "records/clsInterval.h"

bool clsInterval::Update(QString *error)
{
    if (error)
        *error = QStringLiteral("not available");
    return false;
}

bool clsInterval::ReLoad(QString *error)
{
    if (error)
        *error = QStringLiteral("not available");
    return false;
}
