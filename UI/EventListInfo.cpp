#include "EventListInfo.h"

void RegisterEventListInfoMetaType()
{
    qRegisterMetaType<EventListInfo_t>("EventListInfo_t");
    qRegisterMetaType<EventListInfo_t>("EventListInfo_t&");
}
