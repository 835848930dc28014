#pragma once

#include <QList>
#include <QMutex>
#include <QString>

// What the message box has been asked and what it answers when it runs
// without an operator (tests): scripted answers in order, then a default.
namespace MessageBoxState {

struct Shown
{
    QString parentName;
    QString title;
    QString text;
    int buttons;
    int answer;
};

struct State
{
    QMutex lock;
    bool interactive = false;
    QList<int> answers;
    QList<Shown> shown;
};

State &state();
void reset();

} // namespace MessageBoxState
