#pragma once

#include <QObject>
#include <QString>

// What a module asks of the host's main form about its video-intercom widget.
enum VIWidgetState {
    VIWidgetState_Ring = 0, // a call rings
};

// The host's message hub between the main form and the plug-ins. The main
// form answers or ignores a ringing call through the two signals; a module
// tells the main form about its intercom widget.
class SlnMdlMsgToMainFormPlugin : public QObject
{
    Q_OBJECT
public:
    static SlnMdlMsgToMainFormPlugin *GetInstance();

    void ControlVIWidgetVIsiable(VIWidgetState eState, const QString &strNum);

signals:
    void sglControlOpenVIDialog();
    void sglIgnoreRinging();

private:
    SlnMdlMsgToMainFormPlugin();
};
