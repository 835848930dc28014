#pragma once

#include <string>

namespace KvPluginAPI {

class IAbstractWidget;

// A plug-in's UI object: hands out its pages.
class IAbstractUI
{
public:
    virtual ~IAbstractUI() = default;
    virtual IAbstractWidget *GetWidget() = 0;
    virtual IAbstractWidget *FindWidget(const std::string &name) = 0;
};

} // namespace KvPluginAPI
