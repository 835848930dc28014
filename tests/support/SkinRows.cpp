#include "SkinRows.h"

#include <QTest>

QStringList ShippedSkins()
{
    return {QStringLiteral("DustyBlue"), QStringLiteral("White")};
}

void AddSkinRows()
{
    QTest::addColumn<QString>("skin");
    for (const QString &skin : ShippedSkins())
        QTest::newRow(qPrintable(skin)) << skin;
}
