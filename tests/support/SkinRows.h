#pragma once

#include <QStringList>

// The two skins the host ships, by their folder names ("DustyBlue", the dark
// one, and "White").
QStringList ShippedSkins();

// A data table of one row per shipped skin: the column "skin" holds the skin
// folder name, and each row is named after it. Call it from a _data() slot.
void AddSkinRows();
