/*
 * Takes a plug-in library from its file to a page widget in one pass, stopping at the first step
 * that fails and keeping that step's message. What was reached by then stays in the members, so
 * shutDown() can undo a complete start as well as a partial one. It may run more than once, and
 * the destructor runs it too.
 */
#include "HostShell.h"

#include <KvPluginAPI/KvPluginAPI.h>
#include <PluginHostControl.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

namespace {

// Used twice: as a key the metadata must list and as the name the page is looked up by.
const char *const kModuleName = "Kestrava";
const char *const kClientUiIid = "org.qt-project.Qt.QStyleFactoryInterface";

} // namespace

HostShell::~HostShell()
{
    shutDown();
}

bool HostShell::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool HostShell::start(const QString &pluginFile, Page &page)
{
    m_loader.setFileName(pluginFile);
    // Metadata is read without running the library's code, so a wrong file is turned down before
    // instance() loads it.
    const QJsonObject meta = m_loader.metaData();
    if (meta.isEmpty())
        return fail(
            QStringLiteral("%1: no plug-in metadata (%2)").arg(pluginFile, m_loader.errorString()));
    if (meta.value(QLatin1String("IID")).toString() != QLatin1String(kClientUiIid))
        return fail(QStringLiteral("%1: not a client plug-in").arg(pluginFile));
    const QJsonArray keys =
        meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    if (!keys.contains(QLatin1String(kModuleName)))
        return fail(QStringLiteral("%1: no module \"%2\"").arg(pluginFile, kModuleName));

    QObject *instance = m_loader.instance();
    if (!instance)
        return fail(m_loader.errorString());
    // When this cast fails the library is already loaded but m_pRoot is null: shutDown() then
    // skips UnInit() and still unloads.
    m_pRoot = qobject_cast<KvPluginAPI::IClientUIPluginAPI *>(instance);
    if (!m_pRoot)
        return fail(QStringLiteral("%1: the plug-in root offers no client UI").arg(pluginFile));

    m_pRoot->AddResourceManager(KestravaControl::serviceDirectory());
    m_pRoot->Init();
    KvPluginAPI::IAbstractUI *ui = m_pRoot->GetUI();
    if (!ui)
        return fail(QStringLiteral("the plug-in made no UI object"));
    ui->GetWidget();
    KvPluginAPI::IAbstractWidget *descriptor = ui->FindWidget(kModuleName);
    if (!descriptor)
        return fail(QStringLiteral("the plug-in has no page \"%1\"").arg(kModuleName));

    // The texts are filled in before the widget is checked, so after a false return the page may
    // be half filled.
    page.name = QString::fromStdString(descriptor->GetName());
    page.title = descriptor->GetTitle();
    page.description = descriptor->GetDescription();
    page.iconPath = descriptor->GetIconPath();
    page.widget = descriptor->GetWidget();
    if (!page.widget)
        return fail(QStringLiteral("the page descriptor gave no page"));
    // Guarded because the window that takes the page in may delete it first; shutDown() then
    // deletes a null pointer, which does nothing.
    m_pPage = page.widget;
    return true;
}

// The module first releases what its page holds, then the host deletes the
// page, lets the deferred deletes run while the module's code is still
// loaded, and drops the library.
void HostShell::shutDown()
{
    if (m_pRoot) {
        m_pRoot->UnInit();
        // Cleared so that a second shutDown(), such as the destructor's, does not call UnInit()
        // again.
        m_pRoot = nullptr;
    }
    delete m_pPage.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_loader.isLoaded())
        m_loader.unload();
}
