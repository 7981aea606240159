#include "link/LinkTexts.h"

#include "shared/OaDate.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QDateTime>

QString LinkTexts::Text(int number, const QVariantList &args)
{
    return modMain::LoadResText(number, args);
}

QString LinkTexts::NowText()
{
    return modMain::GeneralDateText(OaDate::fromDateTime(QDateTime::currentDateTime()));
}
