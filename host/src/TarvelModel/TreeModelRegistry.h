#pragma once

#include <QList>

namespace TarvelModel {
class VideoIntercomTreeModelEx;
}

// The device tree models that exist (GUI thread only), so that the control
// API can have them rebuilt after it changed the site.
namespace TreeModelRegistry {
void add(TarvelModel::VideoIntercomTreeModelEx *model);
void remove(TarvelModel::VideoIntercomTreeModelEx *model);
QList<TarvelModel::VideoIntercomTreeModelEx *> models();
} // namespace TreeModelRegistry
