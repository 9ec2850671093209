#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The menu pictures, looked up by key without regard to case; no picture when nothing matches.
QIcon getMenuIcon(const QString& key);
// The keys of the menu pictures, in list order.
QStringList menuIconKeys();
// The toolbar pictures, 1-based like their image list.
QIcon toolbarImage(int index);
