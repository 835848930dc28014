#pragma once

#include <QColor>
#include <QString>

// Colours of the host's own widgets for the current skin: the light set for a
// skin whose name contains "white" (any case), the dark set for any other.
struct HostTheme
{
    bool light;
    QColor window;    // dialog and panel background
    QColor base;      // list and field background
    QColor alternate; // alternating list rows
    QColor titleBar;  // dialog title bar
    QColor text;
    QColor textDim;
    QColor border;
    QColor accent;     // selection, active page, focus
    QColor accentText; // text on the accent colour
    QColor hover;
    QColor videoBackground;

    static HostTheme current();
    static HostTheme forSkin(const QString &skinName);
    // A small style sheet for host-drawn chrome (title bars, pager buttons).
    QString css(const QString &body) const;
};
