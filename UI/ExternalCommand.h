#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

// Tells whether another process already holds a local port, from the
// system's IPv4 UDP and TCP endpoint tables with their owning processes, so
// that the operator learns why calls will not work. Runs no command.
class ExternalCommand : public QObject
{
    Q_OBJECT

public:
    explicit ExternalCommand(QObject *parent = nullptr);

    // True when the port counts as available. When it does not, qstrMsg gets
    // the text to show; otherwise qstrMsg is left as it was.
    bool IsPortAvailable(uint32_t port, QString &qstrMsg);
    bool CheckUdpPort(uint32_t port, QString &qstrMsg);
    bool CheckTcpPort(uint32_t port, QString &qstrMsg);

    QString GetOutput() const; // always empty; kept, though nothing calls it

public slots:
    void OnreadyReadStandardOutput(); // does nothing; nothing connects it

private:
    static QString notAvailableText(uint32_t port);

    QString m_strOutput;
};
