#include "link/LinkTexts.h"

#include "shared/modMainTexts.h"

QString LinkTexts::Text(int number, const QVariantList &args)
{
    return modMain::LoadResText(number, args);
}
