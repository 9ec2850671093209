#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The menu pictures, looked up by key without regard to case; no picture when nothing matches.
QIcon GetMenuIcon(const QString& key);
// The keys of the menu pictures, in list order.
QStringList MenuIconKeys();
// The toolbar pictures, 1-based like their image list.
QIcon ToolbarImage(int index);
