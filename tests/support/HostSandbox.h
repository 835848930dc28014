#pragma once

#include <QTemporaryDir>

// A fresh host for one test case: a temporary host root folder, and every
// area of the stand-in reset over it. Create one at the start of a case (or
// in init()); the folder goes when it does.
class HostSandbox
{
public:
    HostSandbox();
    ~HostSandbox();

    QString root() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
