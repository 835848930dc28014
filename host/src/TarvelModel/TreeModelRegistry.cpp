/*
 * Keeps a plain list of the living tree models, which enter and leave it in their constructor and
 * destructor; it does not own them.
 */
#include "TarvelModel/TreeModelRegistry.h"

namespace TreeModelRegistry {

namespace {
QList<TarvelModel::VideoIntercomTreeModelEx *> &all()
{
    static QList<TarvelModel::VideoIntercomTreeModelEx *> models;
    return models;
}
} // namespace

void add(TarvelModel::VideoIntercomTreeModelEx *model)
{
    all().append(model);
}
void remove(TarvelModel::VideoIntercomTreeModelEx *model)
{
    all().removeAll(model);
}
// Returns a copy, so a loop over it is not disturbed when models are added or removed meanwhile.
QList<TarvelModel::VideoIntercomTreeModelEx *> models()
{
    return all();
}

} // namespace TreeModelRegistry
