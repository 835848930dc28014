#pragma once

// The whole host plug-in API.
#include <KvPluginAPI/IAbstractResourceManager.h>
#include <KvPluginAPI/IAbstractUI.h>
#include <KvPluginAPI/IAbstractWidget.h>
#include <KvPluginAPI/IClientUIPluginAPI.h>
#include <KvPluginAPI/IOrvanManager.h>
#include <KvPluginAPI/IPluginAPI.h>
