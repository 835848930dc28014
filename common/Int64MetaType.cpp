#include "Int64MetaType.h"

#include <QMetaType>

namespace Kestrava {

void RegisterInt64MetaType()
{
    static const int id = qRegisterMetaType<qlonglong>("int64_t");
    Q_UNUSED(id);
}

} // namespace Kestrava
